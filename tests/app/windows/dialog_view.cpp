#include "tests/app/dialog_view.h"

#include <windows.h>
// After windows.h, which it needs.
#include <dlgs.h>

#include <QDeadlineTimer>
#include <QFileDialog>
#include <QTest>

namespace kirlat::testing {

namespace {

BOOL CALLBACK StopAtDialog(HWND window, LPARAM found) {
  wchar_t name[16];
  if (!::IsWindowVisible(window) || !::GetClassNameW(window, name, 16) || std::wstring_view(name) != L"#32770")
    return TRUE;
  *reinterpret_cast<HWND*>(found) = window;
  return FALSE;
}

// Explorer's dialog is made by Qt's exec() of the dialog, in this thread, and may not show yet
// when the test first looks.
HWND DialogWindow() {
  for (QDeadlineTimer deadline(10000); !deadline.hasExpired(); QTest::qWait(10)) {
    HWND found = nullptr;
    ::EnumThreadWindows(::GetCurrentThreadId(), StopAtDialog, reinterpret_cast<LPARAM>(&found));
    if (found) return found;
  }
  qFatal("no open dialog of Explorer's showed");
}

BOOL CALLBACK StopAtClass(HWND window, LPARAM search) {
  auto& [windowClass, found] = *reinterpret_cast<std::pair<const wchar_t*, HWND>*>(search);
  wchar_t name[64];
  if (!::IsWindowVisible(window) || !::GetClassNameW(window, name, 64) || std::wstring_view(name) != windowClass)
    return TRUE;
  found = window;
  return FALSE;
}

// The dialog's first visible control of the class, at any depth: its name field is its one edit
// control (inside a combo box on Windows, alone under Wine).
HWND Control(const wchar_t* windowClass) {
  std::pair<const wchar_t*, HWND> search{windowClass, nullptr};
  ::EnumChildWindows(DialogWindow(), StopAtClass, reinterpret_cast<LPARAM>(&search));
  if (!search.second) qFatal("Explorer's open dialog has no %ls", windowClass);
  return search.second;
}

HWND NameField() { return Control(L"Edit"); }

// The file type list has the number that the common dialogs have always given it.
HWND TypeList() {
  const HWND list = ::GetDlgItem(DialogWindow(), cmb1);
  if (!list) qFatal("Explorer's open dialog has no file type list");
  return list;
}

QString TextOf(HWND window) {
  wchar_t text[1024];
  return QString::fromWCharArray(text, ::GetWindowTextW(window, text, 1024));
}

// Posted, as a click is, and waited for, as a key pressed in Qt's dialog closes it before the next
// step of a test. The dialog hides at once (its window goes only after Qt's exec() has returned);
// meanwhile only its own messages are handled, not Qt's timers, which would start the next step.
void PressButton(int button) {
  const HWND dialog = DialogWindow();
  ::PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0);
  for (QDeadlineTimer deadline(10000); ::IsWindowVisible(dialog) && !deadline.hasExpired(); ::Sleep(10)) {
    MSG message;
    while (::PeekMessageW(&message, dialog, 0, 0, PM_REMOVE)) {
      ::TranslateMessage(&message);
      ::DispatchMessageW(&message);
    }
  }
}

}  // namespace

QString FileNameField(QFileDialog&) { return TextOf(NameField()); }

void TypeFileName(QFileDialog&, const QString& path) {
  ::SetWindowTextW(NameField(), reinterpret_cast<const wchar_t*>(path.utf16()));
}

void PressOpen(QFileDialog&) { PressButton(IDOK); }
void PressCancel(QFileDialog&) { PressButton(IDCANCEL); }

QStringList FileTypes(QFileDialog&) {
  const HWND list = TypeList();
  QStringList shown;
  for (LRESULT i = 0, count = ::SendMessageW(list, CB_GETCOUNT, 0, 0); i < count; ++i) {
    wchar_t text[256];
    const LRESULT length = ::SendMessageW(list, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
    shown << QString::fromWCharArray(text, static_cast<int>(length));
  }
  return shown;
}

QString FileType(QFileDialog&) { return TextOf(TypeList()); }

// As the list tells its dialog of a choice the user made in it.
void ChooseFileType(QFileDialog&, int index) {
  const HWND list = TypeList();
  ::SendMessageW(list, CB_SETCURSEL, index, 0);
  ::SendMessageW(DialogWindow(), WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(list), CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(list));
}

}  // namespace kirlat::testing
