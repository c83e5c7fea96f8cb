/*
 * Builds a small window for a menu item without a window of its own: a message in the current
 * screen language above a Close button, in a vertical layout.
 */
#include "PlaceholderWindow.h"

#include "core/Lang.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

PlaceholderWindow::PlaceholderWindow(const QString &item, QWidget *parent)
    : QWidget(parent)
{
    // The prefix plus the item name gives each placeholder its own objectName.
    setObjectName(QStringLiteral("placeholder_") + item);
    setWindowTitle(item);
    auto *layout = new QVBoxLayout(this);
    auto *label =
        new QLabel(Lang::pick(QStringLiteral("หน้าจอนี้ยังไม่พร้อมใช้งาน"),
                              QStringLiteral("This window is not available yet."), QStringLiteral("ໜ້າຈໍນີ້ຍັງບໍ່ພ້ອມໃຊ້ງານ")),
                   this);
    label->setObjectName(QStringLiteral("message"));
    layout->addWidget(label);
    auto *close =
        new QPushButton(Lang::pick(QStringLiteral("ปิด"), QStringLiteral("Close"), QStringLiteral("ປິດ")), this);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    layout->addWidget(close);
    resize(360, 120);
}
