// The "Shift" tab's look, shared by its panel and forms.
import type { CSSProperties } from "react";

export const BRAND = "#1f4f47";
export const DANGER = "#b42318";
export const SUCCESS = "#1d6b46";

export const card: CSSProperties = { background: "#fff", border: "1px solid #e2dbd0", borderRadius: 12, padding: 16, marginBottom: 12 };
export const field: CSSProperties = { padding: "8px 10px", borderRadius: 8, border: "1px solid #d6cfc4", boxSizing: "border-box", width: "100%" };
export const button: CSSProperties = { borderRadius: 8, padding: "8px 14px", border: "1px solid #d6cfc4", background: "#fff", cursor: "pointer" };
export const primary: CSSProperties = { ...button, background: BRAND, borderColor: BRAND, color: "#fff" };
export const label: CSSProperties = { display: "block", fontWeight: 600, fontSize: 13, margin: "10px 0 4px" };
