/*
 * Builds a two-column form that edits one ReceiptProfile. The connection rows sit on the left with
 * the drawer rows under them, and the paper and text rows sit on the right. setProfile pushes a
 * profile into the widgets and profile() reads it back; several combo indices are cast straight to
 * and from the profile's enums, so the item order filled in applyLanguage must follow those enums.
 * Changing the connection shows only that connection's rows, and choosing a roll resets the
 * characters per line. The test-page and drawer buttons first validate the shown values with
 * problem(), then call ReceiptPrint and report any failure through Prompter.
 */
#include "ReceiptPrinterPanel.h"

#include "core/Lang.h"
#include "core/Prompter.h"
#include "receipt/ReceiptPrint.h"
#include "widgets/SettingsForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// The three texts of one caption, one per field, handed to Lang::pick in field order.
struct Caption
{
    const char *th;
    const char *en;
    const char *lo;
};

// Captions of the rows, in the order the rows are added.
const Caption RowCaptions[] = {
    {"การต่อเครื่องพิมพ์", "Connection", "ການຕໍ່ເຄື່ອງພິມ"},
    {"แฟ้มอุปกรณ์", "Device file", "ແຟ້ມອຸປະກອນ"},
    {"พอร์ตอนุกรม", "Serial port", "ພອດ"},
    {"ความเร็ว", "Speed", "ຄວາມໄວ"},
    {"เครื่อง (ชื่อหรือ IP)", "Host (name or IP)", "ເຄື່ອງ (ຊື່ ຫຼື IP)"},
    {"พอร์ต TCP", "TCP port", "ພອດ TCP"},
    {"คิวการพิมพ์", "Print queue", "ຄິວການພິມ"},
    {"ถามสถานะเครื่องพิมพ์", "Ask the printer's state", "ຖາມສະຖານະເຄື່ອງພິມ"},
    {"กระดาษม้วน", "Roll", "ເຈ້ຍມ້ວນ"},
    {"ตัวอักษรต่อบรรทัด แบบ A", "Characters per line, font A", "ຕົວອັກສອນຕໍ່ແຖວ A"},
    {"ตัวอักษรต่อบรรทัด แบบ B", "Characters per line, font B", "ຕົວອັກສອນຕໍ່ແຖວ B"},
    {"ตัวอักษรของใบเสร็จ", "Slip font", "ຕົວອັກສອນໃບບິນ"},
    {"ระยะกั้นซ้าย (จุด)", "Left margin (dots)", "ຂອບຊ້າຍ (ຈຸດ)"},
    {"การพิมพ์ภาษาไทย", "Thai text", "ການພິມພາສາໄທ"},
    {"รหัสหน้า (ESC t)", "Code page (ESC t)", "ລະຫັດໜ້າ (ESC t)"},
    {"ตัดกระดาษ", "Cut", "ຕັດເຈ້ຍ"},
    {"คิวอาร์โค้ด", "QR code", "QR code"},
    {"เปิดลิ้นชักพร้อมใบเสร็จ", "Open the drawer with the slip", "ເປີດລິ້ນຊັກພ້ອມໃບບິນ"},
    {"ขาลิ้นชัก", "Drawer pin", "ຂາລິ້ນຊັກ"},
    {"เวลาเปิด / ปิด (มิลลิวินาที)", "Pulse on / off (ms)", "ເວລາເປີດ / ປິດ (ms)"},
};

// Returns the caption's text for the language Lang::pick selects.
QString pick(const Caption &c)
{
    return Lang::pick(c.th, c.en, c.lo);
}

// A spin box limited to [low, high] and at least 90 pixels wide; QSpinBox clamps values set
// outside the range, so a stored drawer time of 600 would show as 510.
QSpinBox *spin(int low, int high, QWidget *parent)
{
    auto *s = new QSpinBox(parent);
    s->setRange(low, high);
    s->setMinimumWidth(90);
    return s;
}

} // namespace

ReceiptPrinterPanel::ReceiptPrinterPanel(SettingsForm &form, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("receiptPrinter"));
    auto *outer = new QHBoxLayout(this);
    auto *leftBox = new QGroupBox(this);
    auto *rightBox = new QGroupBox(this);
    leftBox->setObjectName(QStringLiteral("gbReceiptConnection"));
    rightBox->setObjectName(QStringLiteral("gbReceiptPaper"));
    // Equal stretch factors make the two group boxes share the width evenly.
    outer->addWidget(leftBox, 1);
    outer->addWidget(rightBox, 1);
    auto *left = new QFormLayout(leftBox);
    auto *right = new QFormLayout(rightBox);

    m_connection = new QComboBox(leftBox);
    m_connection->setObjectName(QStringLiteral("cbReceiptConnection"));
    m_device = new QLineEdit(leftBox);
    m_device->setObjectName(QStringLiteral("edReceiptDevice"));
    m_serial = new QLineEdit(leftBox);
    m_serial->setObjectName(QStringLiteral("edReceiptSerial"));
    m_baud = new QComboBox(leftBox);
    // Each item's data holds the rate as an int; setProfile and profile() look rates up by data,
    // not by index, so extra rates can be appended.
    for (int b : {9600, 19200, 38400, 57600, 115200})
        m_baud->addItem(QString::number(b), b);
    m_host = new QLineEdit(leftBox);
    m_host->setObjectName(QStringLiteral("edReceiptHost"));
    m_tcpPort = spin(1, 65535, leftBox);
    m_queue = new QLineEdit(leftBox);
    m_queue->setObjectName(QStringLiteral("edReceiptQueue"));
    m_askStatus = new QCheckBox(leftBox);
    // Created in the order Tab goes: the left column down, then the right one.
    m_kick = new QCheckBox(leftBox);
    m_pin = new QComboBox(leftBox);
    m_pin->setObjectName(QStringLiteral("cbReceiptPin"));
    // Data holds the pin number that profile() returns; setProfile maps 5 to the second item and
    // any other value to pin 2.
    m_pin->addItem(QStringLiteral("2"), 2);
    m_pin->addItem(QStringLiteral("5"), 5);
    m_onMs = spin(2, 510, leftBox);
    m_offMs = spin(2, 510, leftBox);
    // Holds the on and off times side by side so that both sit in one form row under one label.
    auto *pulse = new QWidget(leftBox);
    auto *pulseRow = new QHBoxLayout(pulse);
    pulseRow->setContentsMargins(0, 0, 0, 0);
    pulseRow->addWidget(m_onMs);
    pulseRow->addWidget(m_offMs);
    m_roll = new QComboBox(rightBox);
    m_roll->setObjectName(QStringLiteral("cbReceiptRoll"));
    // Data is the roll width in mm, read by profile() and forRoll; setProfile treats any width
    // other than 58 as 80 mm.
    m_roll->addItem(QStringLiteral("58 mm (384)"), 58);
    m_roll->addItem(QStringLiteral("80 mm (576)"), 80);
    m_charsA = spin(16, 96, rightBox);
    m_charsB = spin(16, 128, rightBox);
    m_font = new QComboBox(rightBox);
    // Index 0 is font A and index 1 is font B; profile() stores the index as fontB.
    m_font->addItems({QStringLiteral("A"), QStringLiteral("B")});
    m_margin = spin(0, 200, rightBox);
    m_thai = new QComboBox(rightBox);
    m_thai->setObjectName(QStringLiteral("cbReceiptThai"));
    m_codePage = spin(0, 255, rightBox);
    m_cut = new QComboBox(rightBox);
    m_qr = new QComboBox(rightBox);

    // Each label is parented to its field's group box and appended to m_labels, so m_labels
    // follows the order of the addRow calls; applyLanguage captions labels by that position from
    // RowCaptions.
    auto addRow = [this](QFormLayout *f, QWidget *field) {
        auto *label = new QLabel(field->parentWidget());
        m_labels << label;
        f->addRow(label, field);
        return label;
    };
    // The first eight labels are kept here so that the connection lists below can hide a field
    // together with its label.
    QWidget *rows[] = {m_connection, m_device, m_serial, m_baud, m_host, m_tcpPort, m_queue, m_askStatus};
    QLabel *labels[8];
    for (int i = 0; i < 8; ++i)
        labels[i] = addRow(left, rows[i]);
    // Slots are filled only for Device, Serial, Network and Queue. Any other index stays an empty
    // list, so that choice shows none of these rows. The state checkbox appears in both the serial
    // and network lists.
    m_connectionRows[int(ReceiptProfile::Connection::Device)] = {m_device, labels[1]};
    m_connectionRows[int(ReceiptProfile::Connection::Serial)] = {m_serial,  labels[2],   m_baud,
                                                                 labels[3], m_askStatus, labels[7]};
    m_connectionRows[int(ReceiptProfile::Connection::Network)] = {m_host,    labels[4],   m_tcpPort,
                                                                  labels[5], m_askStatus, labels[7]};
    m_connectionRows[int(ReceiptProfile::Connection::Queue)] = {m_queue, labels[6]};
    // Nine paper and text rows go to the right column, then the three drawer rows go to the left.
    // That gives labels 9–17 and 18–20 in the same order as RowCaptions.
    for (QWidget *w :
         {static_cast<QWidget *>(m_roll), static_cast<QWidget *>(m_charsA), static_cast<QWidget *>(m_charsB),
          static_cast<QWidget *>(m_font), static_cast<QWidget *>(m_margin), static_cast<QWidget *>(m_thai),
          static_cast<QWidget *>(m_codePage), static_cast<QWidget *>(m_cut), static_cast<QWidget *>(m_qr)})
        addRow(right, w);
    for (QWidget *w : {static_cast<QWidget *>(m_kick), static_cast<QWidget *>(m_pin), pulse})
        addRow(left, w);

    auto *buttons = new QHBoxLayout;
    m_test = new QPushButton(rightBox);
    m_test->setObjectName(QStringLiteral("btReceiptTest"));
    m_drawer = new QPushButton(rightBox);
    m_drawer->setObjectName(QStringLiteral("btReceiptDrawer"));
    buttons->addWidget(m_test);
    buttons->addWidget(m_drawer);
    // This row has no label, so it does not enter m_labels and cannot shift the caption indices.
    right->addRow(buttons);

    // All 21 input widgets are registered with the form. The pulse container and the two buttons
    // are not.
    for (QWidget *w :
         {static_cast<QWidget *>(m_connection), static_cast<QWidget *>(m_device),    static_cast<QWidget *>(m_serial),
          static_cast<QWidget *>(m_baud),       static_cast<QWidget *>(m_host),      static_cast<QWidget *>(m_tcpPort),
          static_cast<QWidget *>(m_queue),      static_cast<QWidget *>(m_askStatus), static_cast<QWidget *>(m_roll),
          static_cast<QWidget *>(m_charsA),     static_cast<QWidget *>(m_charsB),    static_cast<QWidget *>(m_font),
          static_cast<QWidget *>(m_margin),     static_cast<QWidget *>(m_thai),      static_cast<QWidget *>(m_codePage),
          static_cast<QWidget *>(m_cut),        static_cast<QWidget *>(m_qr),        static_cast<QWidget *>(m_kick),
          static_cast<QWidget *>(m_pin),        static_cast<QWidget *>(m_onMs),      static_cast<QWidget *>(m_offMs)})
        form.addEditField(w);

    // currentIndexChanged also fires on programmatic changes, such as setProfile and the
    // clear-and-refill in applyLanguage, so row visibility stays in step with the shown
    // connection.
    connect(m_connection, &QComboBox::currentIndexChanged, this, &ReceiptPrinterPanel::showConnectionFields);
    // activated fires only on a user's choice, so setProfile selecting a roll never overwrites the
    // stored characters per line.
    connect(m_roll, &QComboBox::activated, this, &ReceiptPrinterPanel::rollChanged);
    connect(m_test, &QPushButton::clicked, this, &ReceiptPrinterPanel::printTestPage);
    connect(m_drawer, &QPushButton::clicked, this, &ReceiptPrinterPanel::openDrawer);
    // The combos are empty until applyLanguage fills them, so it runs before setProfile loads the
    // default profile.
    applyLanguage();
    setProfile(ReceiptProfile());
}

void ReceiptPrinterPanel::applyLanguage()
{
    // Refills a combo while keeping the chosen position: clear() drops the index to -1, and max(0,
    // at) restores it, or selects the first item on the very first fill.
    auto fill = [](QComboBox *box, std::initializer_list<Caption> items) {
        const int at = box->currentIndex();
        box->clear();
        for (const Caption &c : items)
            box->addItem(pick(c));
        box->setCurrentIndex(std::max(0, at));
    };
    // The item order matters because setProfile and profile() cast these indices to the profile's
    // enums.
    fill(m_connection, {{"ไม่ใช้ (พิมพ์แบบหน้ากระดาษ)", "None (page printing)", "ບໍ່ໃຊ້ (ພິມແບບໜ້າເຈ້ຍ)"},
                        {"แฟ้มอุปกรณ์", "Device file", "ແຟ້ມອຸປະກອນ"},
                        {"พอร์ตอนุกรม", "Serial port", "ພອດ"},
                        {"เครือข่าย", "Network", "ເຄືອຂ່າຍ"},
                        {"คิวการพิมพ์ (raw)", "Print queue (raw)", "ຄິວການພິມ (raw)"}});
    fill(m_thai, {{"รหัสหน้าไทยของเครื่อง", "Printer's Thai code page", "ລະຫັດໜ້າໄທຂອງເຄື່ອງ"},
                  {"สามชั้น (สระ/วรรณยุกต์แยกบรรทัด)", "Three passes (marks on lines of their own)", "ສາມຊັ້ນ"},
                  {"รูปภาพ", "Picture", "ຮູບພາບ"}});
    fill(m_cut, {{"ไม่ตัด", "No cut", "ບໍ່ຕັດ"}, {"ตัดบางส่วน", "Partial cut", "ຕັດບາງສ່ວນ"}, {"ตัดขาด", "Full cut", "ຕັດຂາດ"}});
    fill(m_qr, {{"คำสั่งของเครื่องพิมพ์", "Printer's QR command", "ຄຳສັ່ງຂອງເຄື່ອງພິມ"}, {"รูปภาพ", "Picture", "ຮູບພາບ"}});
    // Stops at whichever list is shorter, so a label with no caption keeps its old text rather
    // than reading past the table.
    for (int i = 0; i < m_labels.size() && i < int(std::size(RowCaptions)); ++i)
        m_labels.at(i)->setText(pick(RowCaptions[i]));
    // The caption sits in the form label to the left, so the checkboxes themselves stay without
    // text.
    m_askStatus->setText(QString());
    m_kick->setText(QString());
    // These casts hold because m_connection and m_roll were created with the two group boxes as
    // parents.
    static_cast<QGroupBox *>(m_connection->parentWidget())
        ->setTitle(Lang::pick("เครื่องพิมพ์ใบเสร็จ", "Receipt printer", "ເຄື່ອງພິມໃບບິນ"));
    static_cast<QGroupBox *>(m_roll->parentWidget())
        ->setTitle(Lang::pick("กระดาษและตัวอักษร", "Paper and text", "ເຈ້ຍ ແລະ ຕົວອັກສອນ"));
    m_test->setText(Lang::pick("พิมพ์หน้าทดสอบ", "Print a test page", "ພິມໜ້າທົດສອບ"));
    m_drawer->setText(Lang::pick("เปิดลิ้นชัก", "Open drawer", "ເປີດລິ້ນຊັກ"));
}

// Loads every widget from the profile; out-of-range numbers are clamped by the spin boxes.
void ReceiptPrinterPanel::setProfile(const ReceiptProfile &p)
{
    m_connection->setCurrentIndex(int(p.connection));
    m_device->setText(p.device);
    m_serial->setText(p.serialPort);
    const int baud = m_baud->findData(p.baud);
    // An unlisted rate is appended so that it survives a load and save. For example, 4800 becomes
    // an item after 115200, and a later load of 4800 finds that item instead of adding a second
    // one.
    if (baud < 0)
        m_baud->addItem(QString::number(p.baud), p.baud);
    m_baud->setCurrentIndex(m_baud->findData(p.baud));
    m_host->setText(p.host);
    m_tcpPort->setValue(p.tcpPort);
    m_queue->setText(p.queue);
    m_askStatus->setChecked(p.askStatus);
    m_roll->setCurrentIndex(p.rollMm == 58 ? 0 : 1);
    m_charsA->setValue(p.charsA);
    m_charsB->setValue(p.charsB);
    m_font->setCurrentIndex(p.fontB ? 1 : 0);
    m_margin->setValue(p.leftMargin);
    m_thai->setCurrentIndex(int(p.thaiMode));
    m_codePage->setValue(p.codePage);
    m_cut->setCurrentIndex(int(p.cut));
    m_qr->setCurrentIndex(int(p.qr));
    m_kick->setChecked(p.drawerKick);
    m_pin->setCurrentIndex(p.drawerPin == 5 ? 1 : 0);
    m_onMs->setValue(p.drawerOnMs);
    m_offMs->setValue(p.drawerOffMs);
    // Called directly because currentIndexChanged does not fire when the connection index is
    // already the one being set.
    showConnectionFields();
}

ReceiptProfile ReceiptPrinterPanel::profile() const
{
    ReceiptProfile p;
    // max(0, …) turns the -1 index of an empty combo into the first enum value instead of an
    // invalid cast.
    p.connection = ReceiptProfile::Connection(std::max(0, m_connection->currentIndex()));
    // Text fields are trimmed, so surrounding spaces never reach the profile or its problem()
    // check.
    p.device = m_device->text().trimmed();
    p.serialPort = m_serial->text().trimmed();
    p.baud = m_baud->currentData().toInt();
    p.host = m_host->text().trimmed();
    p.tcpPort = m_tcpPort->value();
    p.queue = m_queue->text().trimmed();
    p.askStatus = m_askStatus->isChecked();
    p.rollMm = m_roll->currentData().toInt();
    p.charsA = m_charsA->value();
    p.charsB = m_charsB->value();
    p.fontB = m_font->currentIndex();
    p.leftMargin = m_margin->value();
    p.thaiMode = ReceiptProfile::ThaiMode(std::max(0, m_thai->currentIndex()));
    p.codePage = m_codePage->value();
    p.cut = ReceiptProfile::Cut(std::max(0, m_cut->currentIndex()));
    p.qr = ReceiptProfile::QrMode(std::max(0, m_qr->currentIndex()));
    p.drawerKick = m_kick->isChecked();
    p.drawerPin = m_pin->currentData().toInt();
    p.drawerOnMs = m_onMs->value();
    p.drawerOffMs = m_offMs->value();
    return p;
}

// Hides the rows of all five lists first, then shows the chosen list. Because the state checkbox
// belongs to two lists, hiding after showing could hide it again.
void ReceiptPrinterPanel::showConnectionFields()
{
    const int chosen = m_connection->currentIndex();
    for (int c = 0; c < 5; ++c) {
        for (QWidget *w : m_connectionRows[c])
            w->setVisible(false);
    }
    if (chosen >= 0 && chosen < 5) {
        for (QWidget *w : m_connectionRows[chosen])
            w->setVisible(true);
    }
    // Index 0 is the page-printing choice. Any other index is a direct connection, so the test and
    // drawer buttons work only then.
    const bool direct = chosen > 0;
    m_test->setEnabled(direct);
    m_drawer->setEnabled(direct);
}

// Overwrites both characters-per-line values, including any user edits, with the defaults forRoll
// gives for 58 or 80 mm.
void ReceiptPrinterPanel::rollChanged()
{
    const ReceiptProfile usual = ReceiptProfile::forRoll(m_roll->currentData().toInt());
    m_charsA->setValue(usual.charsA);
    m_charsB->setValue(usual.charsB);
}

// Tries the values as shown, not as saved. A problem() text is shown and nothing is sent; success
// stays silent.
void ReceiptPrinterPanel::printTestPage()
{
    const ReceiptProfile p = profile();
    if (const std::optional<QString> problem = p.problem()) {
        Prompter::instance().info(*problem);
        return;
    }
    const ReceiptPrint::Outcome o = ReceiptPrint::printTestPage(p);
    if (!o.ok())
        Prompter::instance().info(o.message);
}

// Follows the same path as printTestPage: validate, then send, and speak only on a problem or a
// failure.
void ReceiptPrinterPanel::openDrawer()
{
    const ReceiptProfile p = profile();
    if (const std::optional<QString> problem = p.problem()) {
        Prompter::instance().info(*problem);
        return;
    }
    const ReceiptPrint::Outcome o = ReceiptPrint::openDrawer(p);
    if (!o.ok())
        Prompter::instance().info(o.message);
}
