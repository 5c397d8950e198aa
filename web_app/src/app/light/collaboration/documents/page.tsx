// "/light/collaboration/documents": the team and collaboration page on its documents tab.
export { default } from "../page";
