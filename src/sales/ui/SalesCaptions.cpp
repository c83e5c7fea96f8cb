/*
 * Supplies the captions shared by the sales windows. Each function asks Lang::pick for its Thai,
 * English or Lao text on every call, so a change of screen language shows on the next call.
 */
#include "sales/ui/SalesCaptions.h"

#include "core/Lang.h"

namespace SalesCaptions {

QString productCode()
{
    return Lang::pick("รหัสสินค้า", "Code", "ລະຫັດສິນຄ້າ");
}

QString productName()
{
    return Lang::pick("ชื่อสินค้า", "Name", "ຊື່ສິນຄ້າ");
}

QString quantity()
{
    return Lang::pick("จำนวน", "Qty", "ຈຳນວນ");
}

QString unit()
{
    return Lang::pick("หน่วยนับ", "Unit", "ຫົວໜ່ວຍ");
}

QString unitPrice()
{
    return Lang::pick("ราคา/หน่วย", "Unit price", "ລາຄາ/ໜ່ວຍ");
}

QString detail2()
{
    return Lang::pick("รายละเอียด 2", "Detail 2", "ລາຍລະອຽດ 2");
}

QString cancel()
{
    return Lang::pick("ยกเลิก", "Cancel", "ຍົກເລີກ");
}

// The English text reads Credit, but both sales windows use this caption to label their
// payment-term box.
QString credit()
{
    return Lang::pick("การชำระเงิน", "Credit", "ການຊຳລະເງິນ");
}

QString postCode()
{
    return Lang::pick("รหัสไปรษณีย์", "Post code", "ລະຫັດໄປສະນີ");
}

QString openLots()
{
    return Lang::pick("เปิด Lot-S/N", "Open Lot-S/N", "ເປີດ Lot-S/N");
}

QString oldPrice()
{
    return Lang::pick("ราคาเดิม", "Old Price", "ລາຄາເດີມ");
}

} // namespace SalesCaptions
