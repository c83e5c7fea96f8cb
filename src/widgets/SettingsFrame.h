#pragma once

#include <QList>
#include <QWidget>
#include <memory>

class Database;
class QVBoxLayout;
class SettingsForm;

// Thai and English wording of one radio choice of a settings window; Lao screens take the
// English wording.
struct SettingsChoiceText
{
    const char *column;
    const char *titleTh;
    const char *titleEn;
    QList<const char *> th;
    QList<const char *> en;
};

// The frame every settings window is built in: its own connection to the database, the
// toolbar of the settings form (Edit, Cancel, Save, Exit and an optional Refresh) at the top,
// and the window's content below it. The form's buttons call the window's actions.
class SettingsFrame : public QWidget
{
    Q_OBJECT
public:
    ~SettingsFrame() override;

    SettingsForm &form() const { return *m_form; }

public slots:
    virtual void startEdit() = 0;
    virtual void cancelEdit() = 0;
    virtual void save() = 0;
    // Reads the stored values into the fields.
    virtual void reload() = 0;

protected:
    // Opens the connection (a failure throws DbError) and builds the toolbar; the window then
    // adds its content to frameLayout().
    SettingsFrame(const QString &objectName, bool withRefresh, QWidget *parent);

    QVBoxLayout *frameLayout() const { return m_layout; }
    // Titles and entries of the form's choices from their wording (a column the form does not
    // have is passed over).
    void captionChoices(const QList<SettingsChoiceText> &texts);

    std::unique_ptr<Database> m_db;
    SettingsForm *m_form = nullptr;

private:
    QVBoxLayout *m_layout = nullptr;
};
