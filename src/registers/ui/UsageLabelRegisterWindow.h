/*
 * Declares the usage-label window: a RegisterWindow that owns its UsageLabelRegister, six line
 * fields, the RegisterGrid and the caption labels. The public slots are the actions wired up
 * through connectActions. The protected overrides are base hooks for showing a row, leaving a
 * field and changing mode.
 */
#pragma once

#include "registers/UsageLabelRegister.h"
#include "widgets/RegisterWindow.h"

#include <QHash>
#include <memory>

class QLabel;
class QLineEdit;
class RegisterGrid;

// The usage-label register `Ref_how` (table `how`): a grid of every label beside the fields of
// the current one.
class UsageLabelRegisterWindow : public RegisterWindow
{
    Q_OBJECT
public:
    explicit UsageLabelRegisterWindow(QWidget *parent = nullptr);
    ~UsageLabelRegisterWindow() override;

    UsageLabelEntry entry() const;
    UsageLabelRegister &logic() { return *m_logic; }
    QLineEdit *codeEdit() const { return m_code; }
    RegisterGrid *grid() const { return m_grid; }

public slots:
    void addLabel();
    void editLabel();
    void saveLabel();
    void deleteLabel();
    void cancelEdit();

protected:
    void showRow(const QVariantMap &row) override;
    bool fieldLeft(QWidget *field) override;
    void modeApplied() override;

private:
    void buildPage();
    void applyLanguage();
    void setEntry(const UsageLabelEntry &e);
    void reloadGrid();

    std::unique_ptr<UsageLabelRegister> m_logic;
    // Handed to startEdit, and then to save together with the mode.
    QString m_keyBefore;
    QLineEdit *m_code = nullptr;
    QLineEdit *m_type = nullptr;
    QLineEdit *m_to1 = nullptr;
    QLineEdit *m_to2 = nullptr;
    QLineEdit *m_to3 = nullptr;
    QLineEdit *m_to4 = nullptr;
    RegisterGrid *m_grid = nullptr;
    // Filled by CaptionGrid and captioned by applyCaptions, keyed by caption name.
    QHash<QString, QLabel *> m_captions;
};
