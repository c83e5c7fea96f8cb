#pragma once

#include "core/Money.h"

#include <QString>

// What the counter's large total display shows: the bill's net total with "##,###,##0.00"
// ("0.00" when no bill is open), the bill number, the held-bill indicator and the line
// counter, over a background picture from the program folder.
class LargeTotalState
{
public:
    void setTotal(Money net) { m_total = net; }
    // Back to "0.00", no bill number, no held bill, no lines.
    void reset();
    void setBillNumber(const QString &number) { m_bill = number; }
    // An empty number clears the indicator.
    void setHeldBill(const QString &number) { m_held = number; }
    void setLineCount(int lines) { m_lines = lines; }

    Money total() const { return m_total; }
    QString totalText() const;
    QString billText() const { return m_bill; }
    // "|| " + the held number; empty when no bill is held.
    QString heldText() const;
    // "# " + the number of lines.
    QString lineText() const;

    // The picture file to show behind the total: fileName ("black.jpg", "blue.jpg",
    // "bg_display.jpg") in the program folder, else "picture\temp.jpg" there, else an empty
    // text when neither can be read as a picture.
    static QString backgroundFile(const QString &fileName);

private:
    Money m_total;
    QString m_bill;
    QString m_held;
    int m_lines = 0;
};
