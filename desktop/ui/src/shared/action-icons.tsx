// Line drawings of the page actions' icons (24 px grid, drawn with the text colour).
import type { ActionIcon } from "./page-actions";

export const ACTION_ICON_PATHS: Readonly<Record<ActionIcon, string>> = {
  plus: "M12 5v14M5 12h14",
  moneyIn: "M12 4v12M7 11l5 5 5-5M4 20h16",
  moneyOut: "M12 20V8M7 13l5-5 5 5M4 4h16",
  transfer: "M4 8h14M14 4l4 4-4 4M20 16H6M10 12l-4 4 4 4",
  spark: "M12 3l2 6 6 2-6 2-2 6-2-6-6-2 6-2z",
  upload: "M12 16V4M7 9l5-5 5 5M4 16v4h16v-4",
  download: "M12 4v12M7 11l5 5 5-5M4 16v4h16v-4",
  open: "M14 4h6v6M20 4l-9 9M18 14v6H4V6h6",
  tags: "M3 12V4h8l10 10-8 8zM7.5 8.5h.01",
  print: "M7 9V4h10v5M7 17H4v-8h16v8h-3M7 14h10v6H7z",
  share: "M18 8a3 3 0 1 0 0-.01M6 15a3 3 0 1 0 0-.01M18 22a3 3 0 1 0 0-.01M8.6 13.5l6.8-4M8.6 16.5l6.8 4",
  edit: "M4 20h4L19 9l-4-4L4 16zM13 7l4 4",
  trash: "M4 7h16M9 7V4h6v3M6 7l1 13h10l1-13M10 11v6M14 11v6",
  copy: "M8 8h12v12H8zM16 8V4H4v12h4",
  duplicate: "M8 8h12v12H8zM16 8V4H4v12h4M14 11v6M11 14h6",
  search: "M10.5 17a6.5 6.5 0 1 0 0-13 6.5 6.5 0 0 0 0 13zM15.5 15.5L20 20",
  back: "M19 12H5M11 6l-6 6 6 6",
  reload: "M20 12a8 8 0 1 1-2.3-5.7M20 4v5h-5",
  link: "M10 14a4 4 0 0 0 5.7 0l3-3a4 4 0 0 0-5.7-5.7l-1 1M14 10a4 4 0 0 0-5.7 0l-3 3a4 4 0 0 0 5.7 5.7l1-1",
  phone: "M5 4h4l2 5-2.5 1.5a11 11 0 0 0 5 5L15 13l5 2v4a2 2 0 0 1-2 2A16 16 0 0 1 3 6a2 2 0 0 1 2-2",
  chat: "M4 5h16v11H9l-5 4z",
  mail: "M3 6h18v12H3zM3 6l9 7 9-7",
  cash: "M3 7h18v10H3zM12 14.5a2.5 2.5 0 1 0 0-5 2.5 2.5 0 0 0 0 5zM6 10v4M18 10v4",
  cart: "M3 4h3l2 11h11l2-8H7M10 20h.01M17 20h.01",
  doc: "M6 3h8l4 4v14H6zM14 3v4h4M9 12h6M9 16h6",
  box: "M3 8l9-5 9 5v8l-9 5-9-5zM3 8l9 5 9-5M12 13v8",
  stop: "M12 21a9 9 0 1 0 0-18 9 9 0 0 0 0 18zM5.6 5.6l12.8 12.8",
  undo: "M9 14L4 9l5-5M4 9h10a6 6 0 0 1 0 12h-3",
  check: "M5 12l5 5 9-10",
  eye: "M2 12s4-7 10-7 10 7 10 7-4 7-10 7S2 12 2 12zM12 15a3 3 0 1 0 0-6 3 3 0 0 0 0 6z",
};

export function ActionIconMark({ name, size = 16 }: { name: ActionIcon; size?: number }) {
  return (
    <svg className="vek-action-icon" width={size} height={size} viewBox="0 0 24 24" aria-hidden="true" fill="none" stroke="currentColor" strokeWidth="1.8" strokeLinejoin="round" strokeLinecap="round">
      <path d={ACTION_ICON_PATHS[name]} />
    </svg>
  );
}
