#pragma once

#include <QDialog>

class QPushButton;

// The drawer window (`poke`): one large button that opens the cash drawer (ports 1 to 9) and
// then tells which port it used.
class PokeWindow : public QDialog
{
    Q_OBJECT
public:
    explicit PokeWindow(QWidget *parent = nullptr);

    QPushButton *openButton() const { return m_open; }

public slots:
    void openDrawer();

private:
    QPushButton *m_open;
};
