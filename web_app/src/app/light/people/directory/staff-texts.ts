// The staff sheet's fixed texts: heading, tabs, empty sheet, drawer and forms.

export const PAGE = {
  title: "People",
  before: "Everybody who works here.",
  search: "Search people",
  searchPlaceholder: "Search name, code, role, dept or phone",
  importCsv: "Import CSV",
  imported: "Staff imported.",
  exportCsv: "Export CSV",
  addSomebody: "Add somebody",
  loadWhat: "your staff",
  departmentFilter: "Department",
  everyDepartment: "Every department",
  noDepartment: "No department",
  notOnBooks: "That person is not on the books here.",
} as const;

export const TABS = [
  { key: "working", label: "Working", words: "working" },
  { key: "probation", label: "On probation", words: "on probation" },
  { key: "leaving", label: "Leaving", words: "leaving" },
  { key: "all", label: "All", words: "" },
] as const;

export const EMPTY = {
  nobody: "Nobody yet. Copy your staff list out of Excel and paste it here — name and pay are all that is needed.",
  noMatch: "Nobody matches that.",
} as const;

export const BELOW = {
  text: "Type any department name directly in the Department column to assign or create it, or paste a block from Excel below the last row to add people. Departments and roles are also managed in",
  structure: "Structure",
  pay: "; pay runs are in",
  payLink: "Pay",
  end: ".",
} as const;

export const CELL = {
  departmentLength: "Department name must be between 2 and 120 characters.",
  selfManager: "Somebody cannot report to themselves.",
  cadence: "Monthly, biweekly or weekly.",
  standing: "Probation, confirmed, extended or terminated.",
  couldNotSave: "Could not save.",
} as const;

export const PASTE = {
  noPay: "no pay, so they were not added",
  already: "already on the sheet, so not added again",
  notAdded: "could not be added",
} as const;

export const DRAWER = {
  noRole: "No role set",
  quickEdit: "Quick edit",
  cancel: "Cancel",
  close: "Close",
  never: "Never",
  openFile: "Open full file",
  fileHint: "IDs and next of kin, documents, kit issued, leave, time, reviews and pay — or change anything here or directly in the sheet behind.",
  fullName: "Full name",
  roleTitle: "Role / title",
  department: "Department",
  typeNew: "+ Type new department",
  chooseExisting: "Choose existing",
  reportsTo: "Reports to",
  nobody: "Nobody",
  phone: "Phone",
  mobileMoney: "Mobile money",
  standing: "Standing",
  save: "Save changes",
  saving: "Saving…",
  nameNeeded: "Please enter their name.",
  couldNotSave: "Could not save changes.",
} as const;

export const ADD = {
  title: "Add somebody",
  several: "Adding several? Close this and paste them into the sheet instead.",
  name: "Their name",
  what: "What they do",
  whatPlaceholder: "Shop assistant, Supervisor, Engineer…",
  department: "Department",
  notSet: "Not set",
  typePlaceholder: "Type a department (e.g. Operations, Sales)",
  newDepartment: "+ New department",
  chooseExisting: "Choose existing",
  reportsTo: "Reports to",
  nobody: "Nobody",
  phone: "Phone",
  started: "Started",
  add: "Add them",
  adding: "Adding…",
  cancel: "Cancel",
  nameNeeded: "Please enter their name.",
  didNotSave: "That did not save.",
} as const;

export const payLabel = (code: string) => `Pay (${code})`;
export const payMonthLabel = (code: string) => `Pay (${code}) a month`;
export const updatedNotice = (name: string) => `${name} updated.`;
export const onBooksNotice = (name: string) => `${name} is on the books.`;
