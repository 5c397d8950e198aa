// The HR manage console, opened on its access view.
import { HrConsole } from "../console";

// The console takes no entry keys; its routes pick the section.
export const ENTRY_KEYS = [] as const;

export default function HrConsolePage() {
  return <HrConsole route="access" />;
}
