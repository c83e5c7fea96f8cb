// The hand book as the build made it (build/manual): every picture a page links was made by
// the picture program, every linked page exists, every page is reachable from the index.md of
// its language, and Thai and English hold every page of the manual.

#include "app/help/ManualLibrary.h"

#include <QTest>

class TestHelpLinks : public QObject
{
    Q_OBJECT
private slots:
    void linksPicturesAndContents()
    {
        const ManualLibrary lib(QStringLiteral(RANKHA_BINARY_DIR "/manual"));
        const QStringList faults = lib.faults(false);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }

    void thaiAndEnglishAreComplete()
    {
        const ManualLibrary lib(QStringLiteral(RANKHA_BINARY_DIR "/manual"));
        QVERIFY(lib.isValid());
        if (lib.ownPages(QStringLiteral("th")).size() <= 1 && lib.ownPages(QStringLiteral("en")).size() <= 1)
            QSKIP("the manual holds only its contents pages so far");
        const QStringList faults = lib.faults(true);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }

    void thePrintedBooksWereMade()
    {
        const ManualLibrary lib(QStringLiteral(RANKHA_BINARY_DIR "/manual"));
        for (const QString &lang : {QStringLiteral("0"), QStringLiteral("1")}) {
            QFileInfo pdf(lib.pdfFile(lang));
            QVERIFY2(pdf.exists(), qPrintable(pdf.filePath()));
            QVERIFY(pdf.size() > 1000);
        }
    }
};

QTEST_MAIN(TestHelpLinks)
#include "tst_helplinks.moc"
