// What the status line says after a conversion: the file, what it holds now, its backup, and
// anything the engine warned of.

#include <QTest>

#include "app/conversion_summary.h"

// Checks the text that ConversionSummary builds from a path, a result and the engine's warnings,
// with one data row for each case. A row gives the inputs and the whole expected string, so
// wording, separators and order must match exactly. The warnings sit in the table as a QStringList
// and are copied into the engine's own list type just before the call.
class ConversionSummaryTest : public QObject {
  Q_OBJECT

 private slots:
  void theSummary_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QStringList>("warnings");
    QTest::addColumn<QString>("expected");
    QTest::newRow("fromsw") << "/home/u/paper.tex" << "1251" << QStringList{} << "paper.tex: 1251, backup paper.~te";
    QTest::newRow("tosw") << "/home/u/paper.tex" << "SW" << QStringList{} << "paper.tex: SW, backup paper.~te";
    // What follows the last dot of the file name gives way to ~te, so a.old.tex has the backup
    // a.old.~te; the dot in the folder u.v plays no part.
    QTest::newRow("the last extension replaced") << "/home/u.v/a.old.tex" << "866" << QStringList{}
                                                     << "a.old.tex: 866, backup a.old.~te";
    QTest::newRow("a leading dot") << "/home/u/.notes.tex" << "866" << QStringList{} << ".notes.tex: 866, backup .notes.~te";
    QTest::newRow("Cyrillic") << "/home/u/статья.tex" << "65001" << QStringList{} << "статья.tex: 65001, backup статья.~te";
    QTest::newRow("a warning") << "paper.tex" << "SW" << QStringList{"the folder could not be flushed"}
                               << "paper.tex: SW, backup paper.~te; warning: the folder could not be flushed";
    QTest::newRow("two warnings") << "paper.tex" << "SW" << QStringList{"one", "two"}
                                  << "paper.tex: SW, backup paper.~te; warning: one; warning: two";
  }
  void theSummary() {
    QFETCH(QString, path);
    QFETCH(QString, result);
    QFETCH(QStringList, warnings);
    QFETCH(QString, expected);
    kirlat::Warnings engineWarnings;
    for (const QString& warning : warnings) engineWarnings.push_back(warning.toStdString());
    QCOMPARE(kirlat::ConversionSummary(path, result, engineWarnings), expected);
  }
};

QTEST_MAIN(ConversionSummaryTest)
#include "conversion_summary_test.moc"
