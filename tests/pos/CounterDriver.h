#pragma once

// Drives a counter window from the keyboard the way a cashier does: types any text (Thai
// included) into whatever has the focus, presses keys, finds controls by their object names.
// Each counter test derives its own fixture from it and opens the window it needs.

#include "RecordingOutput.h"
#include "TestShop.h"

#include "core/Database.h"
#include "pos/ui/QuickPosWindow.h"
#include "print/ReportOutput.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <memory>

struct CounterDriver
{
    explicit CounterDriver(const QString &language)
        : shop(language)
        , db(shop.connect())
        , guard(&output)
    { }
    ~CounterDriver() { delete window; }
    CounterDriver(const CounterDriver &) = delete;
    CounterDriver &operator=(const CounterDriver &) = delete;

    // Shows `w` (taking ownership) and waits until it has the keyboard.
    QuickPosWindow *show(QuickPosWindow *w)
    {
        window = w;
        window->show();
        window->activateWindow();
        if (!QTest::qWaitForWindowActive(window))
            qWarning("the counter window did not become active");
        return window;
    }

    template <typename T>
    T *find(const char *name) const
    {
        return window->findChild<T *>(QString::fromLatin1(name));
    }
    QString text(const char *label) const { return find<QLabel>(label)->text(); }
    QString edit(const char *name) const { return find<QLineEdit>(name)->text(); }
    int rows(const char *grid) const { return find<QTableView>(grid)->model()->rowCount(); }

    static QWidget *focus() { return QApplication::focusWidget(); }
    // Where a key goes: the focused control, or the window when nothing has the focus.
    QWidget *target() const { return focus() ? focus() : window; }
    QString focusName() const { return focus() ? focus()->objectName() : QString(); }

    // Types into whatever has the focus, then presses Enter.
    void type(const QString &keys)
    {
        for (const QChar ch : keys) {
            if (ch.unicode() < 128)
                QTest::keyClick(target(), ch.toLatin1());
            else // letters outside ASCII arrive as text, the way an input method sends them
                QTest::sendKeyEvent(QTest::Click, target(), Qt::Key_unknown, QString(ch), Qt::NoModifier);
        }
        QTest::keyClick(target(), Qt::Key_Return);
    }
    void key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) { QTest::keyClick(target(), k, m); }
    // Tab through the window until the named control has the focus.
    bool tabTo(const QString &name)
    {
        for (int i = 0; i < 60 && focusName() != name; ++i)
            QTest::keyClick(target(), Qt::Key_Tab);
        return focusName() == name;
    }
    void answers(std::initializer_list<Prompter::Answer> a) { shop.prompter.answers = a; }
    QString bill() const { return window->session().billNo(); }

    TestShop shop;
    std::unique_ptr<Database> db;
    RecordingOutput output;
    ReportOutputGuard guard;
    QuickPosWindow *window = nullptr;
};
