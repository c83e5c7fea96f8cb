#pragma once

#include <QWidget>

// Stands in for a window that is not built yet: says so, and closes.
class PlaceholderWindow : public QWidget
{
    Q_OBJECT
public:
    explicit PlaceholderWindow(const QString &item, QWidget *parent = nullptr);
};
