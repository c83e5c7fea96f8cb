#pragma once

#include <QString>
#include <QWidget>

class QLabel;

// The product register's picture page: a picture file is chosen and previewed, and "use"
// copies it into the picture folder under the product's code.
class ProductPicturePage : public QWidget
{
    Q_OBJECT
public:
    explicit ProductPicturePage(QWidget *parent = nullptr);

    // Opened again: nothing chosen yet.
    void reset() { m_chosen.clear(); }
    // The preview shows `file` (cleared when it cannot be read).
    void preview(const QString &file);
    // Copies the chosen picture (if any) for `code`; false, with the message shown, when it
    // could not be copied.
    bool use(const QString &code);

    // Shows `file` scaled into `label` (cleared when it cannot be read).
    static void showFile(QLabel *label, const QString &file);

signals:
    void useRequested();
    void cancelRequested();

private:
    void choose();

    QLabel *m_preview = nullptr;
    QString m_chosen;
};
