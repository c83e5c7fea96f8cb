/*
 * Checks the large total display in two layers. LargeTotalState turns the total, bill number, held
 * bill and line count into text and picks a background picture file. The LargeTotal widget shows
 * that state on labels with fixed styling. The picture tests use a program folder under a
 * temporary root set for the whole case, so each of them first empties that folder and then writes
 * small JPEGs into it.
 */
#include "core/Paths.h"
#include "pos/LargeTotalState.h"
#include "pos/ui/LargeTotal.h"

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

class TestLargeTotal : public QObject
{
    Q_OBJECT
private:
    // Temporary root for Paths. It lives as long as the test object, so it stays until every test
    // has run.
    QTemporaryDir m_root;

    // Writes a solid 20x10 JPEG relative to the program folder, creating a subfolder such as
    // picture/ first so the save has somewhere to go.
    void picture(const QString &relative, const QColor &colour)
    {
        const QString path = Paths::programFolder() + relative;
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        QImage img(20, 10, QImage::Format_RGB32);
        img.fill(colour);
        QVERIFY(img.save(path, "JPG"));
    }

    // Removes the whole program folder and recreates it empty, so pictures from an earlier data
    // row cannot be chosen.
    void clearPictures()
    {
        QDir(Paths::programFolder()).removeRecursively();
        QVERIFY(QDir().mkpath(Paths::programFolder()));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_root.isValid());
        Paths::setRoot(m_root.path());
    }
    // Clears the root set in initTestCase before the temporary directory goes away with the test
    // object.
    void cleanupTestCase() { Paths::setRoot(QString()); }

    // Units are ten-thousandths. 125000 gives 12.50 and 12345675000 gives 1,234,567.50. 123450 is
    // 12.345 and rounds to 12.35, and -15000000 keeps its sign and its grouping comma.
    void totalFormat_data()
    {
        QTest::addColumn<qint64>("units");
        QTest::addColumn<QString>("text");
        QTest::newRow("no bill") << qint64(0) << "0.00";
        QTest::newRow("small") << qint64(125000) << "12.50";
        QTest::newRow("thousands") << qint64(12345675000) << "1,234,567.50";
        QTest::newRow("rounds half away") << qint64(123450) << "12.35";
        QTest::newRow("below one") << qint64(4900) << "0.49";
        QTest::newRow("negative") << qint64(-15000000) << "-1,500.00";
    }
    void totalFormat()
    {
        QFETCH(qint64, units);
        QFETCH(QString, text);
        LargeTotalState s;
        s.setTotal(Money::fromUnits(units));
        QCOMPARE(s.totalText(), text);
    }

    // Before any bill the held text is empty and the line text already reads "# 0". A held bill
    // gets the "|| " prefix, setting an empty held bill clears it, and reset returns total, bill
    // and count to their start values.
    void indicators()
    {
        LargeTotalState s;
        QCOMPARE(s.heldText(), QString());
        QCOMPARE(s.lineText(), QStringLiteral("# 0"));
        s.setBillNumber(QStringLiteral("RKHA1000123"));
        s.setHeldBill(QStringLiteral("RKHA1000120"));
        s.setLineCount(7);
        s.setTotal(Money::fromUnits(990000));
        QCOMPARE(s.billText(), QStringLiteral("RKHA1000123"));
        QCOMPARE(s.heldText(), QStringLiteral("|| RKHA1000120"));
        QCOMPARE(s.lineText(), QStringLiteral("# 7"));
        s.setHeldBill(QString());
        QCOMPARE(s.heldText(), QString());
        s.reset();
        QCOMPARE(s.totalText(), QStringLiteral("0.00"));
        QCOMPARE(s.billText(), QString());
        QCOMPARE(s.lineText(), QStringLiteral("# 0"));
    }

    // Rows cover four cases: an existing wanted file that wins even when temp.jpg exists, a
    // case-insensitive match that returns the file's real name, a missing file that falls back to
    // picture/temp.jpg, and no pictures at all.
    void backgroundPicture_data()
    {
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QString>("wanted");
        QTest::addColumn<QString>("chosen");
        QTest::newRow("own picture") << QStringList{"black.jpg", "picture/temp.jpg"} << "black.jpg"
                                     << "black.jpg";
        QTest::newRow("letter case") << QStringList{"Blue.JPG"} << "blue.jpg"
                                     << "Blue.JPG";
        QTest::newRow("missing: temp") << QStringList{"picture/temp.jpg"} << "blue.jpg"
                                       << "picture/temp.jpg";
        QTest::newRow("nothing") << QStringList{} << "bg_display.jpg"
                                 << "";
    }
    void backgroundPicture()
    {
        QFETCH(QStringList, present);
        QFETCH(QString, wanted);
        QFETCH(QString, chosen);
        clearPictures();
        for (const QString &p : present)
            picture(p, Qt::darkGray);
        const QString path = LargeTotalState::backgroundFile(wanted);
        // An empty chosen name stands for a null path, not the bare program folder.
        QCOMPARE(path, chosen.isEmpty() ? QString() : Paths::programFolder() + chosen);
    }

    // A file with the wanted name that holds no picture is passed over for picture/temp.jpg, so
    // the choice depends on the file's content as well as its name.
    void unreadablePictureFallsBack()
    {
        clearPictures();
        picture(QStringLiteral("picture/temp.jpg"), Qt::darkGray);
        QFile broken(Paths::programFolder() + QStringLiteral("black.jpg"));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("not a picture");
        broken.close();
        QCOMPARE(LargeTotalState::backgroundFile(QStringLiteral("black.jpg")),
                 Paths::programFolder() + QStringLiteral("picture/temp.jpg"));
    }

    void widgetShowsTheState()
    {
        clearPictures();
        picture(QStringLiteral("blue.jpg"), QColor(20, 40, 160));
        // The widget is never shown; grab() renders it at the set size so its pixels can be
        // sampled.
        LargeTotal w;
        w.resize(520, 130);
        w.setBackgroundPicture(QStringLiteral("blue.jpg"));
        w.setBlue(true);
        w.setBillNumber(QStringLiteral("RKHA2000045"));
        w.setHeldBill(QStringLiteral("RKHA2000044"));
        w.setLineCount(3);
        w.setTotal(Money::fromUnits(12345000));
        QCOMPARE(w.totalLabel()->text(), QStringLiteral("1,234.50"));
        QCOMPARE(w.heldLabel()->text(), QStringLiteral("|| RKHA2000044"));
        QCOMPARE(w.lineLabel()->text(), QStringLiteral("# 3"));
        QCOMPARE(w.billLabel()->text(), QStringLiteral("RKHA2000045"));
        QVERIFY(w.totalLabel()->font().bold());
        QCOMPARE(w.totalLabel()->font().pointSize(), 48);
        QCOMPARE(w.totalLabel()->alignment(), Qt::AlignCenter);
        QCOMPARE(w.totalLabel()->palette().color(QPalette::WindowText), QColor(Qt::white));
        QCOMPARE(w.totalLabel()->palette().color(QPalette::Window), QColor(Qt::blue));
        QCOMPARE(w.backgroundPath(), Paths::programFolder() + QStringLiteral("blue.jpg"));
        const QImage shot = w.grab().toImage();
        // The figures are drawn on the label's blue.
        const QRect label = w.totalLabel()->geometry();
        // The sample point is two pixels inside the label's left edge at mid-height, where the
        // centred digits do not reach.
        QCOMPARE(shot.pixelColor(label.left() + 2, label.center().y()), QColor(Qt::blue));

        // Switching blue off turns the label's background black. Reset then returns the total to
        // 0.00 and empties the held text.
        w.setBlue(false);
        QCOMPARE(w.totalLabel()->palette().color(QPalette::Window), QColor(Qt::black));
        w.reset();
        QCOMPARE(w.totalLabel()->text(), QStringLiteral("0.00"));
        QCOMPARE(w.heldLabel()->text(), QString());
    }
};

QTEST_MAIN(TestLargeTotal)
#include "tst_largetotal.moc"
