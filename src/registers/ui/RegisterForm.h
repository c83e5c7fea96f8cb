#pragma once

#include "core/Lang.h"

#include <QHash>
#include <QString>

class QGridLayout;
class QLabel;
class QWidget;
class RegisterWindow;

// Captions several register windows share.
namespace RegisterCaptions {
QString productNo();
QString productName();
// The search boxes of the customer, supplier and salesperson registers.
QString searchNo();
QString searchName();
} // namespace RegisterCaptions

// The wording of one caption label of a register page.
struct CaptionText
{
    const char *key;
    const char *th;
    const char *en;
    const char *lo = nullptr; // nullptr: the Thai text stays
};

// The caption labels of a register page: one per key (objectName "lbl_<key>"), laid out in a
// grid with its field beside it and an optional note after the field.
class CaptionGrid
{
public:
    CaptionGrid(QWidget *page, QGridLayout *grid, QHash<QString, QLabel *> &captions);

    QLabel *caption(const char *key);
    // Caption, field and note on the next row; a field that is not a line edit, or one that
    // takes 25 characters or more, is at least 420 wide.
    void line(const char *key, QWidget *field, const char *note = nullptr);
    // A field alone in the field column of the next row (a further address line), 420 wide.
    void continuation(QWidget *field);

    QGridLayout *grid() const { return m_grid; }
    int row = 0;

private:
    QWidget *m_page;
    QGridLayout *m_grid;
    QHash<QString, QLabel *> &m_captions;
};

// Sets each caption label from its wording.
void applyCaption(const QHash<QString, QLabel *> &captions, const CaptionText &c);
template <typename Texts>
void applyCaptions(const QHash<QString, QLabel *> &captions, const Texts &texts)
{
    for (const CaptionText &c : texts)
        applyCaption(captions, c);
}

// The captions of Add, Edit, Delete, Refresh, Cancel and Save (Save's Thai text as given).
void captionEditButtons(RegisterWindow &w, const char *saveThai);
// The exit button's caption for the choosing flag: "Exit" in maintenance, "Use Data" otherwise.
void captionExitButton(RegisterWindow &w, const char *exitLao);
