-- Indexes added to every database when it is opened (missing ones only). A statement that
-- cannot be applied, such as a unique index that older duplicate rows would break, is skipped
-- when an existing database is opened.

-- Document headers: one header per document number.
CREATE UNIQUE INDEX IF NOT EXISTS ux_invoice_inv_no ON invoice (INV_NO);
CREATE UNIQUE INDEX IF NOT EXISTS ux_order0_inv_no ON order0 (INV_NO);
CREATE UNIQUE INDEX IF NOT EXISTS ux_tmpord_inv_no ON Tmpord (INV_NO);
CREATE UNIQUE INDEX IF NOT EXISTS ux_quotation_inv_no ON Quotation (INV_NO);

-- Document lines: by document, and by product, lot and posting class for stock sums. The
-- sale and receipt lines also carry the quantity, so a balance is summed from the index alone.
CREATE INDEX IF NOT EXISTS ix_invoice1_inv_no ON invoice1 (INV_NO);
CREATE INDEX IF NOT EXISTS ix_invoice1_stock_qty ON invoice1 (PRO_NO, ATTRIB, STK_POST, PRO_QTY);
CREATE INDEX IF NOT EXISTS ix_order1_inv_no ON order1 (INV_NO);
CREATE INDEX IF NOT EXISTS ix_order1_stock_qty ON order1 (PRO_NO, ATTRIB, STK_POST, PRO_QTY);
-- Receipt lines by product, lot (no lot as '') and expiry text, in the order the expiry list
-- groups them, so the grouping reads lines in order instead of sorting them.
CREATE INDEX IF NOT EXISTS ix_order1_lot_expiry ON order1 (PRO_NO, (COALESCE(ATTRIB,'')), EXP_DATE);
CREATE INDEX IF NOT EXISTS ix_tmpord1_inv_no ON Tmpord1 (INV_NO);
CREATE INDEX IF NOT EXISTS ix_tmpord1_stock ON Tmpord1 (PRO_NO, ATTRIB, STK_POST);
CREATE INDEX IF NOT EXISTS ix_quotation1_inv_no ON Quotation1 (INV_NO);
CREATE INDEX IF NOT EXISTS ix_quotation1_stock ON Quotation1 (PRO_NO, ATTRIB, STK_POST);

-- Registers: codes that must be unique.
CREATE UNIQUE INDEX IF NOT EXISTS ux_product_pro_no ON product (PRO_NO);
CREATE UNIQUE INDEX IF NOT EXISTS ux_customer_cust_no ON customer (CUST_NO);
CREATE UNIQUE INDEX IF NOT EXISTS ux_supply_cust_no ON supply (CUST_NO);
CREATE UNIQUE INDEX IF NOT EXISTS ux_sale_sale_no ON sale (SALE_NO);
CREATE UNIQUE INDEX IF NOT EXISTS ux_market_usrname ON market (USRNAME);
CREATE UNIQUE INDEX IF NOT EXISTS ux_market_per_no ON market (PER_NO);
CREATE UNIQUE INDEX IF NOT EXISTS ux_suit_suit_no ON suit (SUIT_NO);
CREATE UNIQUE INDEX IF NOT EXISTS ux_declare_product_de_no ON declare_product (DE_NO);
CREATE UNIQUE INDEX IF NOT EXISTS ux_money_ext_mon_type ON money_ext (MON_TYPE);

-- Look-ups by name, telephone and group.
CREATE INDEX IF NOT EXISTS ix_product_pro_name ON product (PRO_NAME);
CREATE INDEX IF NOT EXISTS ix_customer_cust_tel ON customer (CUST_TEL);
CREATE INDEX IF NOT EXISTS ix_customer_cust_name ON customer (CUST_NAME);
CREATE INDEX IF NOT EXISTS ix_supply_cust_name ON supply (CUST_NAME);
CREATE INDEX IF NOT EXISTS ix_suit1_suit_no ON suit1 (SUIT_NO);
CREATE INDEX IF NOT EXISTS ix_scale_mix_pro_mix ON scale_mix (PRO_MIX);
CREATE INDEX IF NOT EXISTS ix_how_how_no ON how (HOW_NO);

-- Document headers by customer or supplier.
CREATE INDEX IF NOT EXISTS ix_invoice_cust_no ON invoice (CUST_NO);
CREATE INDEX IF NOT EXISTS ix_order0_cust_no ON order0 (CUST_NO);

-- Documents and lines by their date as the sortable key yyyymmdd, for the listings of a period
-- (the expression is written exactly as the listings' date conditions write it).
CREATE INDEX IF NOT EXISTS ix_invoice_date_key ON invoice ((substr(INV_DATE,7,4) || substr(INV_DATE,4,2) || substr(INV_DATE,1,2)));
CREATE INDEX IF NOT EXISTS ix_order0_date_key ON order0 ((substr(INV_DATE,7,4) || substr(INV_DATE,4,2) || substr(INV_DATE,1,2)));
CREATE INDEX IF NOT EXISTS ix_invoice1_date_key ON invoice1 ((substr(INV_DATE,7,4) || substr(INV_DATE,4,2) || substr(INV_DATE,1,2)));
CREATE INDEX IF NOT EXISTS ix_order1_date_key ON order1 ((substr(INV_DATE,7,4) || substr(INV_DATE,4,2) || substr(INV_DATE,1,2)));
