// The customer sheet's columns and each row's menu.
import { copyText } from "@ui/shared/menus";
import type { SheetColumn, SheetMenuItem } from "@ui/shared/sheet-grid";
import { contactMenuItems } from "@web/lib/page-kit/contact";
import { WAITS_TEXT } from "@web/lib/page-kit/write";
import { COLUMNS as C, LINKS, ROW_MENU as M } from "./customers-texts";
import { readField, readName, SORTABLE, type CustomerRow, type OptionalField } from "./sheet";

function optional(key: OptionalField, label: string, width: number, aliases: string[], hint?: string): SheetColumn<CustomerRow> {
  return {
    key,
    label,
    width,
    sortable: SORTABLE.has(key),
    text: (r) => r[key] ?? "",
    parse: (text) => readField(key, text),
    aliases,
    ...(hint ? { hint } : {}),
  };
}

export function customerColumns(waits: (r: CustomerRow) => boolean): SheetColumn<CustomerRow>[] {
  return [
    {
      key: "name",
      label: C.customer,
      width: 230,
      frozen: true,
      sortable: true,
      text: (r) => r.name,
      display: (r) => (
        <>
          <span>{r.name}</span>
          {waits(r) ? <span className="vek-waits" title={WAITS_TEXT}> {WAITS_TEXT}</span> : null}
        </>
      ),
      parse: (text) => readName(text),
      aliases: ["name", "customer name", "client"],
    },
    optional("phone", C.phone, 140, ["mobile", "telephone", "phone number", "tel"]),
    optional("email", C.email, 210, ["e-mail", "email address"]),
    optional("tin", C.tin, 120, ["tax id", "tax number", "vat number"], C.tinHint),
    optional("address", C.address, 230, ["location", "physical address"]),
    optional("notes", C.notes, 220, ["note", "comments"]),
  ];
}

export interface RowMenuActions {
  edit: (r: CustomerRow) => void;
  go: (href: string) => void;
  country: string | null;
}

export function customerRowMenu(r: CustomerRow, { edit, go, country }: RowMenuActions): SheetMenuItem[] {
  const contact: SheetMenuItem[] = [];
  for (const e of contactMenuItems(r, country)) {
    if (e.kind === "item") contact.push({ label: e.label, onSelect: e.onSelect });
  }
  return [
    { label: M.edit, onSelect: () => edit(r) },
    { label: M.newInvoice, onSelect: () => go(LINKS.newInvoice(r.id)) },
    { label: M.recordMoney, onSelect: () => go(LINKS.recordMoney) },
    { label: M.theirInvoices, onSelect: () => go(LINKS.invoices) },
    "separator",
    ...contact,
    { label: M.copyName, onSelect: () => void copyText(r.name).catch(() => {}) },
  ];
}
