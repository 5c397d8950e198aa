// The page actions live with the interface kit, where the workspace reads them.
export * from "@ui/shared/page-actions";
