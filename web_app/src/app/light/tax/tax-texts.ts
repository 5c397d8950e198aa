// The tax page's fixed texts.
export const TITLE = "Tax";
export const BEFORE_DATA = "What is owed, and when it is due.";
export const PERIOD_LABEL = "Period";
export const RANGES = [
  { key: "30d", label: "30 days" },
  { key: "90d", label: "90 days" },
  { key: "ytd", label: "This year" },
  { key: "all", label: "All" },
] as const;
export type RangeKey = (typeof RANGES)[number]["key"];
export const DEFAULT_RANGE: RangeKey = "30d";

export const EXPORT = { label: "Export", failed: "The export could not be built." };

export const PAGE = {
  loadWhat: "your tax figures",
  loading: "Loading your tax figures…",
  owe: "What you owe",
  before: "Before you file",
  period: "This period's return",
  filed: "Filed",
  notPrepared: "Not prepared yet. Preparing freezes these figures so what you file and what you keep agree.",
  prepare: "Prepare it",
  prepared: "Prepared. The figures are frozen for this period.",
  markFiled: "Mark as filed",
  reopen: "Reopen",
  reopened: "Reopened. Nothing you already filed has changed.",
  failed: "That did not work.",
  working: "Saving…",
  showSources: "Where it comes from",
  hideSources: "Hide where it comes from",
  noSources: "Nothing taxable in this period.",
  showFiled: "What you have filed",
  hideFiled: "Hide what you have filed",
  noFiled: "You have not filed through VEK yet.",
  categoriesPath: "/light/settings/categories",
};

export const DIALOG = {
  title: "Mark as filed",
  body: "This records that you filed it. It does not send anything to the revenue authority.",
  reference: "Their reference (optional)",
  note: "Note (optional)",
  cancel: "Cancel",
  confirm: "It is filed",
  saving: "Saving…",
  done: "Recorded as filed.",
};
