#pragma once

#include <QString>

// Captions the sales-document window and its parts share, in the screen language.
namespace SalesCaptions {

QString productCode(); // รหัสสินค้า / Code
QString productName(); // ชื่อสินค้า / Name
QString quantity(); // จำนวน / Qty
QString unit(); // หน่วยนับ / Unit
QString unitPrice(); // ราคา/หน่วย / Unit price
QString detail2(); // รายละเอียด 2 / Detail 2
QString cancel(); // ยกเลิก / Cancel
QString credit(); // การชำระเงิน / Credit
QString postCode(); // รหัสไปรษณีย์ / Post code
QString openLots(); // เปิด Lot-S/N
QString oldPrice(); // ราคาเดิม / Old Price

} // namespace SalesCaptions
