-- ============================================================================
-- Corvessa (VEK Desktop) — Automatic Local SQL Backup & Export
-- Generated UTC : 2026-03-04T05:06:07.089Z
-- ============================================================================

BEGIN TRANSACTION;

CREATE TABLE IF NOT EXISTS vek_backup_info (
  key   TEXT PRIMARY KEY,
  value TEXT
);
INSERT OR REPLACE INTO vek_backup_info (key, value) VALUES ('business_id', 'b1');
INSERT OR REPLACE INTO meta (key, value) VALUES ('device:printer', '{"paper":"mm80"}');
INSERT OR REPLACE INTO products (id, business_id, name, category, price_minor, currency, sku, barcode, unit_label, track_stock, available_qty, image_thumb_url, is_active, raw_json, unit, unit_scale) VALUES ('p1', 'b1', 'O''Neil; -- tea', NULL, 1500, 'UGX', NULL, NULL, NULL, 1, -5, NULL, 1, NULL, 'each', 1);
INSERT INTO outbox (client_ref, business_id, kind, method, path, payload_json, created_at) VALUES ('dsk-1', 'b1', 'pos_sale', 'POST', '/pos/sales', '{}', 't');

COMMIT;
