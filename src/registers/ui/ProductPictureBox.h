#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

// The column beside the product's fields: its picture (a click opens the picture page while
// writing), the picture's file name, the picture how-to, the barcode and mixed-sale buttons and
// the record counter.
class ProductPictureBox : public QWidget
{
    Q_OBJECT
public:
    explicit ProductPictureBox(QWidget *parent = nullptr);

    QLabel *picture() const { return m_picture; }
    QLabel *caption() const { return m_caption; }
    QLabel *counter() const { return m_counter; }
    QPushButton *barcodeButton() const { return m_barcode; }
    QPushButton *mixButton() const { return m_mix; }

    // The captions in the screen language.
    void applyLanguage();
    // The product's picture, or the stand-in with "Not Found ..." when it has none.
    void showProduct(const QString &code);
    // Shows `file` in the picture place (the help picture before a product is shown).
    void showFile(const QString &file);
    // While writing, a click on the picture asks for another.
    void setWriting(bool writing);

signals:
    void pictureClicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLabel *m_picture = nullptr;
    QLabel *m_caption = nullptr;
    QLabel *m_counter = nullptr;
    QPushButton *m_howTo = nullptr;
    QPushButton *m_barcode = nullptr;
    QPushButton *m_mix = nullptr;
};
