/* The floor a conversion in place is measured against: the least a program must do to replace a
 * file durably and keep its old content, with no conversion at all. For each file: read it, write
 * the same bytes beside it, flush them, rename the file to its backup name and the copy to the
 * file's name, flush the folder. One process for all the files, as a batch of conversions is.
 *
 *   kirlat_durable_replace FILE...
 */
#define _GNU_SOURCE
#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

static char buffer[1 << 16];

static int fail(const char* what, const char* path) {
  perror(path);
  fprintf(stderr, "kirlat_durable_replace: %s failed\n", what);
  return 1;
}

static int replace(const char* path) {
  char copy[PATH_MAX], backup[PATH_MAX], folder[PATH_MAX];
  const char* slash = strrchr(path, '/');
  const int folderLength = slash ? (int)(slash - path) : 1;
  snprintf(folder, sizeof folder, "%.*s", folderLength, slash ? path : ".");
  snprintf(copy, sizeof copy, "%s.copy", path);
  snprintf(backup, sizeof backup, "%s.backup", path);

  const int in = open(path, O_RDONLY | O_CLOEXEC);
  if (in < 0) return fail("open", path);
  const int out = open(copy, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (out < 0) return fail("create", copy);
  for (ssize_t n; (n = read(in, buffer, sizeof buffer)) != 0;) {
    if (n < 0) return fail("read", path);
    for (ssize_t done = 0; done < n;) {
      const ssize_t w = write(out, buffer + done, (size_t)(n - done));
      if (w < 0) return fail("write", copy);
      done += w;
    }
  }
  if (fdatasync(out) != 0) return fail("fdatasync", copy);
  close(in);
  close(out);
  if (rename(path, backup) != 0) return fail("rename", path);
  if (rename(copy, path) != 0) return fail("rename", copy);
  const int dir = open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0 || fsync(dir) != 0) return fail("fsync", folder);
  close(dir);
  return 0;
}

int main(int argc, char** argv) {
  int status = 0;
  for (int i = 1; i < argc; ++i) status |= replace(argv[i]);
  return status;
}
