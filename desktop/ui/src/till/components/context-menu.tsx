// A small right-click menu: a title, items (some disabled, some after a
// separator) with optional hints; Escape or a click elsewhere closes it.
import { useEffect } from "react";

export interface MenuItem {
  label: string;
  hint?: string;
  disabled?: boolean;
  separatorBefore?: boolean;
  run: () => void;
}

export interface MenuAt {
  x: number;
  y: number;
  title?: string;
  items: MenuItem[];
}

export function ContextMenu({ menu, onClose }: { menu: MenuAt; onClose: () => void }) {
  useEffect(() => {
    const close = () => onClose();
    const onKey = (e: KeyboardEvent) => e.key === "Escape" && onClose();
    window.addEventListener("mousedown", close);
    window.addEventListener("keydown", onKey);
    return () => {
      window.removeEventListener("mousedown", close);
      window.removeEventListener("keydown", onKey);
    };
  }, [onClose]);
  return (
    <div className="till-menu" role="menu" style={{ left: menu.x, top: menu.y }} onMouseDown={(e) => e.stopPropagation()}>
      {menu.title && <p className="till-menu-title">{menu.title}</p>}
      {menu.items.map((item) => (
        <div key={item.label}>
          {item.separatorBefore && <hr />}
          <button
            type="button"
            role="menuitem"
            disabled={item.disabled}
            onClick={() => {
              onClose();
              item.run();
            }}
          >
            <span>{item.label}</span>
            {item.hint && <span className="till-muted">{item.hint}</span>}
          </button>
        </div>
      ))}
    </div>
  );
}
