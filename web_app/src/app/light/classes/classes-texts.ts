// The classes page's fixed texts: its add form, its list and each class's row.

export const PAGE = {
  loadWhat: "your classes",
  addHeading: "Add a class",
  className: "Class name",
  namePlaceholder: "e.g. Skills for Change grant",
  covers: "What it covers (optional)",
  adding: "Adding…",
  addClass: "Add class",
  suggestion: (name: string) => `+ ${name}`,
  list: "Classes",
  loading: "Loading classes…",
} as const;

export const ROW = {
  name: "Name",
  covers: "What it covers (optional)",
  save: "Save",
  cancel: "Cancel",
  entries: "Entries",
  moneyIn: "In",
  moneyOut: "Out",
  viewPnl: "View its P&L",
  edit: "Edit",
  deactivate: "Deactivate",
  activate: "Activate",
} as const;
