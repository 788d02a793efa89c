#pragma once

#include <QString>

#include <kirlat/convert.h>

namespace kirlat {

// What the status line says after a conversion of `path` succeeded: the file's name, what it
// holds now (`result`: a code page, or "SW") and the name of its backup, then any warnings:
//   paper.tex: 1251, backup paper.~te
QString ConversionSummary(const QString& path, const QString& result, const Warnings& warnings);

}  // namespace kirlat
