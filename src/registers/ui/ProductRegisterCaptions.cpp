/*
 * Returns a field caption by key in the screen language through Lang::pick, and an empty string
 * for a key not in the table. The keys are the ones the register window and the mixed-sale page
 * use when they name and store their caption labels, so applyLanguage can fill every label by key.
 */
#include "registers/ui/ProductRegisterCaptions.h"

#include "core/Lang.h"

namespace {

struct Caption
{
    const char *key;
    const char *th;
    const char *en;
    const char *lo = nullptr; // nullptr: the Thai text stays
};

// Entries are searched in order, so with a repeated key the first one wins. sell1 to sell5 share
// one text; the level captions beside the price fields tell them apart.
const Caption kCaptions[] = {
    {"code", "รหัสสินค้า", "Product Id.", "ລະຫັດສິນຄ້າ"},
    {"name", "ชื่อสินค้า", "Product Name", "ຊື່ສິນຄ້າ"},
    {"unit", "หน่วยนับ", "Unit", "ຫົວໜ່ວຍ"},
    {"group", "กลุ่มสินค้า", "Group", "ກຸ່ມສິນຄ້າ"},
    {"tax", "อัตราภาษี %", "Tax rate", "ອັດຕາພາສີ %"},
    {"stock", "การตัด STOCK", "Auto Stock", "ການຕັດ STOCK"},
    {"typePrice", "ราคาสินค้าขึ้นอยู่กับ", "Price depends on", "ລາຄາສິນຄ້າຂຶ້ນກັບ"},
    {"brand", "ยี่ห้อ", "Brand", "ຍີ່ຫໍ້"},
    {"model", "รุ่น", "Model", "ລຸ້ນ"},
    {"store", "ที่จัดเก็บ", "Store", "ບ່ອນເກັບ"},
    {"useFor", "ใช้งานกับ", "Use for", "ໃຊ້ງານກັບ"},
    {"warnTerm", "เวลารับประกัน", "Warranty", "ເວລາຮັບປະກັນ"},
    {"purchase", "ราคาซื้อ(สุดท้าย)", "Purchase Price", "ລາຄາຊື້(ສຸດທ້າຍ)"},
    {"sell1", "ราคาขาย", "Sell Price", "ລາຄາຂາຍ"},
    {"sell2", "ราคาขาย", "Sell Price", "ລາຄາຂາຍ"},
    {"sell3", "ราคาขาย", "Sell Price", "ລາຄາຂາຍ"},
    {"sell4", "ราคาขาย", "Sell Price", "ລາຄາຂາຍ"},
    {"sell5", "ราคาขาย", "Sell Price", "ລາຄາຂາຍ"},
    {"reorder", "จำนวนต่ำสุด", "low limit", "ຈຳນວນຕ່ຳສຸດ"},
    {"keyed", "จำนวนที่นำเข้า (คีย์สด)", "Import Manually", "ຈຳນວນທີ່ນຳເຂົ້າ (ປ້ອນເອງ)"},
    {"allLot", "รวมทั้งหมดทุก LOT", "All Lot", "ລວມທັງໝົດທຸກ LOT"},
    {"oneLot", "เฉพาะ Lot No. - S/N", "Default Lot No", "ສະເພາະ Lot No. - S/N"},
    {"lotDefault", " ค่าปริยายที่เลือกใช้ในการขาย", "Lot Default", " ຄ່າເລີ່ມຕົ້ນທີ່ໃຊ້ໃນການຂາຍ"},
    {"howNo", "วิธีใช้งาน", "How to use", "ວິທີໃຊ້ງານ"},
    {"how1", "ระดับ 1", "Level 1", "ລະດັບ 1"},
    {"how2", "ระดับ 2", "Level 2", "ລະດັບ 2"},
    {"how3", "ระดับ 3", "Level 3", "ລະດັບ 3"},
    {"mixGroup", "รหัสกลุ่มสินค้าที่ขายแบบคละชิ้น", "Promotion code", "ລະຫັດກຸ່ມສິນຄ້າທີ່ຂາຍແບບຄະລະ"},
    {"mixPrice1", "ราคา", "Price", "ລາຄາ"},
    {"mixPrice2", "ราคา", "Price", "ລາຄາ"},
    {"mixPrice3", "ราคา", "Price", "ລາຄາ"},
};

} // namespace

namespace ProductRegisterCaptions {

QString field(const QString &key)
{
    // A linear scan over the table on every call; applyLanguage calls it once for each stored
    // caption label.
    for (const Caption &c : kCaptions)
        if (key == QLatin1String(c.key))
            return Lang::pick(c.th, c.en, c.lo);
    return QString();
}

} // namespace ProductRegisterCaptions
