// The assistant's collaboration packs: batches of tasks the server drafts
// from the books, previewed before anything is created.
import { plural } from "@web/lib/page-kit/count-text";

export interface CollabPack {
  pack_key: string;
  label: string;
  count: number;
  detail?: string | null;
  action_label?: string | null;
}

export interface PacksAnswer {
  detail?: string | null;
  packs?: CollabPack[];
}

export interface PackPreviewItem {
  task_title?: string | null;
  title?: string | null;
  assignee?: string | null;
}

export interface PackPreview {
  headline?: string | null;
  detail?: string | null;
  owner_brief?: string | null;
  action_label?: string | null;
  can_execute?: boolean;
  blocked_reason?: string | null;
  items?: PackPreviewItem[];
}

export interface PackResult {
  detail?: string | null;
  created_count?: number;
}

export const PACKS_PATH = "/ai/workflows/collaboration-packs";
export const PACK_PREVIEW_PATH = `${PACKS_PATH}/actions/preview`;
export const PACK_EXECUTE_PATH = `${PACKS_PATH}/actions/execute`;
export const packBody = (key: string) => ({ pack_key: key });

export const PACKS = {
  show: "Wendari packs",
  hide: "Hide AI packs",
  title: "Wendari Workflow Packs",
  detail: "Draft review tasks and evidence requests in batch — preview before anything is created.",
  checking: "Checking your books for collaboration packs…",
  none: "No batch packs needed right now — your transactions look clean.",
  preview: "Preview pack",
  preparing: "Preparing preview…",
  dialog: "Wendari Preview",
  tasks: (n: number) => `Tasks to create (${n})`,
  cancel: "Cancel",
  create: "Create tasks",
  creating: "Creating tasks…",
  cannot: "Cannot execute right now.",
  created: (n: number) => `Created ${plural(n, "collaboration task")}.`,
  previewFailed: "Could not build Wendari preview.",
  runFailed: "Could not run Wendari pack.",
};

export const PREVIEW_SHOWN = 12;

export const packsOf = (a: PacksAnswer | null | undefined): CollabPack[] => (Array.isArray(a?.packs) ? a.packs : []);
export const packsDetail = (a: PacksAnswer | null | undefined) => a?.detail || PACKS.detail;
export const packAction = (p: CollabPack) => p.action_label || PACKS.preview;

export const previewItems = (p: PackPreview) => (Array.isArray(p.items) ? p.items : []);
export const shownItems = (p: PackPreview) => previewItems(p).slice(0, PREVIEW_SHOWN);
export const assigneeText = (i: PackPreviewItem) => (i.assignee ? ` · → ${i.assignee}` : "");

// The button that creates the tasks, or why it cannot.
export function executeChoice(p: PackPreview): { allowed: true; label: string } | { allowed: false; reason: string } {
  if (p.can_execute === false) return { allowed: false, reason: p.blocked_reason || PACKS.cannot };
  return { allowed: true, label: p.action_label || PACKS.create };
}

export function resultText(r: PackResult | null | undefined): string {
  return r?.detail || PACKS.created(r?.created_count ?? 0);
}
