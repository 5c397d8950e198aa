// The bin's old address: nothing shown, and on the next tick the address
// becomes the settings page's, without a history entry.
import { useEffect } from "react";
import { navigate } from "@ui/shared/router";

export default function OldRecycleBinAddress() {
  useEffect(() => {
    const t = setTimeout(() => navigate("/light/settings/recycle-bin", { replace: true }), 0);
    return () => clearTimeout(t);
  }, []);
  return null;
}
