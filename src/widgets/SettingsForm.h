#pragma once

#include <QGroupBox>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

class QAbstractButton;
class QButtonGroup;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QRadioButton;

// A group of radio buttons whose position is stored in one settings column as a one-digit text.
class SettingsChoice : public QGroupBox
{
    Q_OBJECT
public:
    SettingsChoice(const QString &column, int count, int fallback, QWidget *parent = nullptr);

    QString column() const { return m_column; }
    int count() const { return int(m_buttons.size()); }
    QRadioButton *entry(int i) const { return m_buttons.value(i); }

    // The checked position; the fallback when none is checked.
    int position() const;
    void setPosition(int position);
    // Shows a stored value: an empty or out-of-range text checks the fallback entry.
    void setStored(const QString &stored);
    QString stored() const { return QString::number(position()); }

    void setTexts(const QString &title, const QStringList &entries);

private:
    QString m_column;
    int m_fallback;
    QButtonGroup *m_group;
    QList<QRadioButton *> m_buttons;
};

// The browsing and editing states of a settings window: the Edit, Cancel, Save and Exit
// buttons (and an optional Refresh), the radio choices bound to their columns, and the fields
// that are writable only while editing.
class SettingsForm : public QObject
{
    Q_OBJECT
public:
    // The buttons are created on `owner` and added to `toolbar`; Exit closes the owner.
    SettingsForm(QWidget *owner, QHBoxLayout *toolbar, bool withRefresh = false);

    SettingsChoice *addChoice(const QString &column, int count, int fallback, QWidget *parent);
    QList<SettingsChoice *> choices() const { return m_choices; }
    SettingsChoice *choice(const QString &column) const;
    // Column → one-digit text of every choice.
    QMap<QString, QString> values() const;
    // Checks every choice from column → text (a column not given shows its fallback).
    void setValues(const QMap<QString, QString> &values);

    // Fields writable only while editing (line edits become read-only, others disabled).
    void addEditField(QWidget *field);

    bool editing() const { return m_editing; }
    void setEditing(bool editing);

    QPushButton *editButton() const { return m_edit; }
    QPushButton *cancelButton() const { return m_cancel; }
    QPushButton *saveButton() const { return m_save; }
    QPushButton *exitButton() const { return m_exit; }
    QPushButton *refreshButton() const { return m_refresh; }

    // The captions of the toolbar in the screen language (Lao screens take the English ones).
    void captionButtons();

    // Ends the program through the main window's close sequence (its open windows close by their
    // own rules and the dated backup is written). `from` is any window of the program.
    static void endProgram(QWidget *from);
    // Tests install what ending the program does; an empty function restores the main window's close.
    static void setProgramEnder(std::function<void()> ender);

signals:
    void editRequested();
    void cancelRequested();
    void saveRequested();
    void refreshRequested();

private:
    QWidget *m_owner;
    QPushButton *m_edit;
    QPushButton *m_cancel;
    QPushButton *m_save;
    QPushButton *m_exit;
    QPushButton *m_refresh = nullptr;
    QList<SettingsChoice *> m_choices;
    QList<QWidget *> m_editFields;
    bool m_editing = false;
};
