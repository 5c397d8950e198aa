// The window's menus live with the interface kit; the shell's screens import them here.
export * from "../../shared/menus";
