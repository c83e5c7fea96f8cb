#pragma once

#include "print/Band.h"
#include "print/BarcodeItem.h"
#include "print/LineItem.h"
#include "print/PictureItem.h"
#include "print/RectItem.h"
#include "print/ReportDataSource.h"
#include "print/ReportFont.h"
#include "print/ReportItem.h"
#include "print/TextItem.h"

#include <QImage>
#include <QList>
#include <QMarginsF>
#include <QPageLayout>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <memory>

class QPainter;
class QPagedPaintDevice;

// One prepared page: every item that prints on it, in placing order.
struct PreparedPage
{
    int number = 0;
    QList<PreparedItem> items;
};

// A banded report. Paper in millimetres, items in report units of 1/96 inch. Including this
// header gives every item class, so a layout needs nothing else.
//
// Bands print in this order: on every page the page header, then (first page only) the title;
// for every row the group header when the group field changes, the detail band, the group
// footer after the group's last row; after the last row the summary (once); the page footer
// sits at the bottom of every page. A band that does not fit in what is left of the page
// starts a new page (a band taller than a whole page is printed anyway, cut at the page).
//
// Layouts are written close to their position tables:
//
//     Report r;
//     r.setPaperMm(215.9, 279.4);
//     r.setMarginsMm(11, 11, 3, 2);
//     r.pageHeader().setHeight(360);
//     r.pageHeader().addText(336, 7, 106, title).alignCenter().px(24);
//     r.detail().setHeight(22);
//     r.detail().addField(550, 3, 82, "UNIT_PRICE", "#,##0.00").alignRight();
//     r.pageFooter().setHeight(297);
//     r.pageFooter().addPageNumber(10, 119, 200, "Page ( %1 / %2 )");
//     r.setRows(rows);
//     r.prepare();
class Report
{
public:
    enum class Orientation { Portrait, Landscape };

    Report();
    ~Report();
    Report(const Report &) = delete;
    Report &operator=(const Report &) = delete;

    static double mmToUnits(double mm) { return mm * 96.0 / 25.4; }
    static double unitsToMm(double units) { return units * 25.4 / 96.0; }

    // Paper as it is held upright (portrait); Landscape turns it.
    void setPaperMm(double widthMm, double heightMm);
    void setOrientation(Orientation o);
    void setMarginsMm(double left, double top, double right, double bottom);
    Orientation orientation() const { return m_orientation; }
    QMarginsF marginsMm() const { return m_margins; }
    // The printed page in report units, orientation applied.
    QSizeF pageSize() const;
    // Page width less the left and right margins, in report units.
    double bandWidth() const;
    QPageLayout pageLayout() const;

    void setDefaultFont(const FontSpec &font);
    const FontSpec &defaultFont() const { return m_font; }
    void setDocumentName(const QString &name) { m_documentName = name; }
    QString documentName() const { return m_documentName; }

    Band &title() { return m_title; }
    Band &pageHeader() { return m_pageHeader; }
    Band &groupHeader() { return m_groupHeader; }
    Band &detail() { return m_detail; }
    Band &groupFooter() { return m_groupFooter; }
    Band &summary() { return m_summary; }
    Band &pageFooter() { return m_pageFooter; }
    // A new group starts whenever this field's value changes from one row to the next.
    void setGroupField(const QString &field) { m_groupField = field; }

    void setRows(QList<QVariantMap> rows);
    void setDataSource(std::shared_ptr<const ReportDataSource> source);
    const ReportDataSource &dataSource() const { return *m_source; }
    // The record that master-field items read (a document's header row, print parameters).
    void setMaster(QVariantMap master) { m_master = std::move(master); }
    void setMasterValue(const QString &field, const QVariant &value) { m_master.insert(field, value); }
    const QVariantMap &master() const { return m_master; }

    // Paginate twice even when no item prints the page count and no band has a callback.
    void setTwoPass(bool on) { m_forceTwoPass = on; }

    // Lays the rows out on pages. Call again after changing the layout or the data. Returns
    // false when an item reported a problem (see errors()); the pages are made all the same.
    bool prepare();
    bool isPrepared() const { return m_prepared; }
    int pageCount();
    const QList<PreparedPage> &pages();
    // Problems met while preparing, e.g. a barcode value that cannot be encoded.
    QStringList errors() const { return m_errors; }
    // The texts printed on a page (0-based index), in placing order.
    QStringList pageTexts(int index);

    // Output. Each prepares the report first when it has not been prepared.
    void renderPage(QPainter &painter, int index, double dotsPerInch);
    QImage pageImage(int index, double dotsPerInch = 96);
    // Writes every page as PNG; pathPattern holds %1 for the page number ("/tmp/r-%1.png").
    bool savePng(const QString &pathPattern, double dotsPerInch = 96, QString *error = nullptr);
    bool exportPdf(const QString &path, QString *error = nullptr);
    // Draws every page on a paged device (a PDF writer, a printer), one device page per report
    // page; false when the device cannot be painted on.
    bool paintPages(QPagedPaintDevice &device, int resolution);

private:
    friend class ReportPaginator;
    QList<Band *> bands();

    QSizeF m_paperMm{210, 297};
    Orientation m_orientation = Orientation::Portrait;
    QMarginsF m_margins{10, 10, 10, 10};
    FontSpec m_font;
    QString m_documentName;

    Band m_title{Band::Kind::Title};
    Band m_pageHeader{Band::Kind::PageHeader};
    Band m_groupHeader{Band::Kind::GroupHeader};
    Band m_detail{Band::Kind::Detail};
    Band m_groupFooter{Band::Kind::GroupFooter};
    Band m_summary{Band::Kind::Summary};
    Band m_pageFooter{Band::Kind::PageFooter};
    QString m_groupField;

    std::shared_ptr<const ReportDataSource> m_source;
    QVariantMap m_master;
    bool m_forceTwoPass = false;

    bool m_prepared = false;
    QList<PreparedPage> m_pages;
    QStringList m_errors;
};
