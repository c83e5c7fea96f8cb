#pragma once

#include "print/BandContext.h"
#include "print/Barcode.h"

#include <QString>
#include <functional>
#include <memory>
#include <vector>

class ReportItem;
class TextItem;
class LineItem;
class RectItem;
class PictureItem;
class BarcodeItem;
class BarChartItem;
enum class SumScope;

// A horizontal strip of the page with items at positions in report units (1/96 inch) from its
// top-left corner. A band with no items, no height and no callback is not used.
class Band
{
public:
    enum class Kind { Title, PageHeader, GroupHeader, Detail, GroupFooter, Summary, PageFooter };
    using BeforePrint = std::function<void(BandContext &)>;

    explicit Band(Kind kind);
    ~Band();
    Band(const Band &) = delete;
    Band &operator=(const Band &) = delete;

    Kind kind() const { return m_kind; }
    double height() const { return m_height; }
    Band &setHeight(double height);
    bool isVisible() const { return m_visible; }
    Band &setVisible(bool visible);
    Band &onBeforePrint(BeforePrint callback);
    const BeforePrint &beforePrint() const { return m_beforePrint; }
    bool isUsed() const;

    // Texts. A width of 0 gives the text the width it needs (it is then never cut).
    TextItem &addText(double x, double y, double w, const QString &text);
    TextItem &addField(double x, double y, double w, const QString &field, const QString &mask = QString());
    TextItem &addMasterField(double x, double y, double w, const QString &field, const QString &mask = QString());
    // A wrapping text that grows the band when it needs more lines than its height holds.
    TextItem &addMemo(double x, double y, double w, double h, const QString &text);
    TextItem &addMemoField(double x, double y, double w, double h, const QString &field);
    TextItem &addSum(double x, double y, double w, const QString &field, const QString &mask, SumScope scope);
    // pattern: %1 is the page number, %2 the page count ("Page ( %1 / %2 )").
    TextItem &addPageNumber(double x, double y, double w, const QString &pattern = QStringLiteral("%1"));
    TextItem &addRowNumber(double x, double y, double w);

    LineItem &addLine(double x1, double y1, double x2, double y2);
    LineItem &addHLine(double x, double y, double w);
    LineItem &addVLine(double x, double y, double h);
    RectItem &addRect(double x, double y, double w, double h);
    PictureItem &addPicture(double x, double y, double w, double h, const QString &fileName);
    PictureItem &addImage(double x, double y, double w, double h, const QImage &image);
    BarcodeItem &addBarcode(double x, double y, double w, double h, BarcodeType type, const QString &value = QString());
    BarChartItem &addBarChart(double x, double y, double w, double h);

    const std::vector<std::unique_ptr<ReportItem>> &items() const { return m_items; }
    // The first item with that name, or nullptr.
    ReportItem *item(const QString &name) const;
    void clear();

private:
    template <class T>
    T &adopt(std::unique_ptr<T> item);

    Kind m_kind;
    double m_height = 0;
    bool m_visible = true;
    BeforePrint m_beforePrint;
    std::vector<std::unique_ptr<ReportItem>> m_items;
};
