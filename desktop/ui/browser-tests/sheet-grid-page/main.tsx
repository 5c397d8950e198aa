/// <reference types="vite/client" />
// A page for the browser tests: a sheet grid with a frozen column and more
// columns than fit, in a box narrower than the window.
import { createRoot } from "react-dom/client";
import "../../src/start/main.css";
import { SheetGrid, type SheetColumn } from "../../src/shared/sheet-grid";

interface Row {
  id: string;
  name: string;
}

const columns: SheetColumn<Row>[] = [
  { key: "name", label: "Name", width: 180, frozen: true, text: (r) => r.name },
  ...Array.from({ length: 12 }, (_, i) => ({ key: `c${i}`, label: `Column ${i + 1}`, width: 120, text: (r: Row) => `${r.name} · ${i + 1}` })),
];
const rows: Row[] = Array.from({ length: 200 }, (_, i) => ({ id: `r${i}`, name: `Row ${i + 1}` }));

createRoot(document.getElementById("root")!).render(
  <div style={{ width: 700 }}>
    <SheetGrid rows={rows} columns={columns} rowId={(r) => r.id} label="Wide sheet" maxHeight={400} />
  </div>,
);
