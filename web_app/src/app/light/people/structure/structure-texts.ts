// The org chart's own words.
import type { DialogKind } from "./structure-logic";

export const PAGE = {
  title: "Structure",
  loadWhat: "the org chart",
  department: "Department",
  role: "Role",
  views: { tree: "Who reports to whom", departments: "Departments", roles: "Roles" },
  dragHint: ["Drag somebody onto a name to make that person their manager, or use", "Move to…", " — which works on a phone, where dragging does not."],
  nobodyManaged: "Nobody has a manager yet, so everybody is at the top. Drag one name onto another to start.",
  emptyTitle: "Nobody on the books yet",
  emptyBody: "Structure is about the people you have. Put your staff in first and this fills itself.",
  openSheet: "Open the people sheet",
  sheetPath: "/light/people/directory",
  reportsTo: "Reports to",
  whoseTeam: "Whose team",
  nobody: "Nobody",
  move: "Move",
  toWhich: "To which department",
  noDepartment: "No department",
  edit: "Edit",
  dropHere: "Drop somebody here",
  roleMenu: "Role",
  whichRole: "Which role",
  noRole: "No role",
  noRolesTitle: "No roles yet",
  noRolesBody: "A role is a job somebody holds — shop assistant, driver, supervisor. It is what a person's title comes from.",
  addRole: "Add a role",
  moveFailed: "That move did not save.",
  loading: "Loading…",
} as const;

export const DIALOG = {
  title: (kind: DialogKind, editing: boolean) => (editing ? (kind === "department" ? "Edit department" : "Edit role") : kind === "department" ? "Add a department" : "Add a role"),
  detail: (kind: DialogKind) =>
    kind === "department" ? "A part of the business people belong to — shop floor, kitchen, deliveries." : "A job somebody holds — shop assistant, driver, supervisor.",
  name: (kind: DialogKind) => (kind === "department" ? "Department name" : "Role title"),
  description: "Description (optional)",
  placeholder: "What this covers",
  add: "Add it",
  save: "Save changes",
  cancel: "Cancel",
  added: (kind: DialogKind) => (kind === "department" ? "Department added." : "Role added."),
  updated: (kind: DialogKind) => (kind === "department" ? "Department updated." : "Role updated."),
  failed: "That did not save.",
};
