// The hand-off lives with the interface kit, where the workspace raises it.
export * from "@ui/shared/hand-off";
