// Packs the program's icon, at each size drawn, into the one .ico file that the Windows programs
// carry (app/windows/program.rc.in):
//   windows-icon OUTPUT.ico PICTURE.png...
// Each picture smaller than 256 pixels goes in as a 32-bit bitmap with its mask, as every part of
// Windows reads an icon; the one of 256 as its PNG, as Windows reads that size since Vista, and a
// tenth of the size so. The result is committed (app/images/kirlat.ico); a test holds it against
// the pictures.

#include <QByteArray>
#include <QDataStream>
#include <QFile>
#include <QImage>
#include <iostream>
#include <vector>

namespace {

constexpr int kPngSize = 256;

struct Picture {
  int size;
  QByteArray data;
};

// BITMAPINFOHEADER, the colours bottom row first, then the mask of the transparent pixels, one
// bit each and each row a whole number of 32-bit words. The header's height counts both.
QByteArray Bitmap(const QImage& picture) {
  const QImage colours = picture.convertToFormat(QImage::Format_ARGB32);
  const int size = colours.width();
  const int maskRow = (size + 31) / 32 * 4;
  QByteArray data;
  QDataStream out(&data, QIODevice::WriteOnly);
  out.setByteOrder(QDataStream::LittleEndian);
  out << quint32(40) << qint32(size) << qint32(2 * size) << quint16(1) << quint16(32) << quint32(0)
      << quint32(size * size * 4 + size * maskRow) << qint32(0) << qint32(0) << quint32(0) << quint32(0);
  for (int y = size - 1; y >= 0; --y)
    for (int x = 0; x < size; ++x) out << quint32(colours.pixel(x, y));
  for (int y = size - 1; y >= 0; --y) {
    QByteArray row(maskRow, '\0');
    for (int x = 0; x < size; ++x)
      if (qAlpha(colours.pixel(x, y)) == 0) row[x / 8] = char(row[x / 8] | 0x80 >> x % 8);
    out.writeRawData(row.constData(), row.size());
  }
  return data;
}

bool Read(const char* path, std::vector<Picture>& pictures) {
  QFile file(QString::fromLocal8Bit(path));
  const QImage picture(QString::fromLocal8Bit(path));
  if (picture.isNull() || picture.width() != picture.height() || picture.width() > kPngSize ||
      !file.open(QIODevice::ReadOnly))
    return false;
  const int size = picture.width();
  pictures.push_back({size, size == kPngSize ? file.readAll() : Bitmap(picture)});
  return true;
}

// ICONDIR, an ICONDIRENTRY for each picture (a width and height of 256 written as 0), the pictures.
QByteArray Icon(const std::vector<Picture>& pictures) {
  QByteArray icon;
  QDataStream out(&icon, QIODevice::WriteOnly);
  out.setByteOrder(QDataStream::LittleEndian);
  out << quint16(0) << quint16(1) << quint16(pictures.size());
  quint32 offset = 6 + 16 * quint32(pictures.size());
  for (const Picture& picture : pictures) {
    const auto side = quint8(picture.size % kPngSize);
    out << side << side << quint8(0) << quint8(0) << quint16(1) << quint16(32) << quint32(picture.data.size())
        << offset;
    offset += quint32(picture.data.size());
  }
  for (const Picture& picture : pictures) out.writeRawData(picture.data.constData(), int(picture.data.size()));
  return icon;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: windows-icon OUTPUT.ico PICTURE.png...\n";
    return 2;
  }
  std::vector<Picture> pictures;
  for (int i = 2; i < argc; ++i) {
    if (Read(argv[i], pictures)) continue;
    std::cerr << "windows-icon: " << argv[i] << ": not a square picture of 256 pixels or less\n";
    return 1;
  }
  QFile output(QString::fromLocal8Bit(argv[1]));
  if (output.open(QIODevice::WriteOnly) && output.write(Icon(pictures)) >= 0 && output.flush()) return 0;
  std::cerr << "windows-icon: cannot write " << argv[1] << '\n';
  return 1;
}
