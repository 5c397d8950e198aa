// The application root of the main window: the desktop shell.
import { DesktopShell } from "./desktop-shell/components/shell";

export function App() {
  return <DesktopShell />;
}
