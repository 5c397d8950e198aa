// The lock screen over the whole workspace until the computer's PIN is typed.
import { useCallback, useEffect, useState, type MouseEvent, useRef } from "react";
import { AppWindow } from "../platform";
import { bridge, errorText } from "../start/bridge";
import { takeLockedKeys } from "./key-guard";
import { appendDigit, KEYPAD, LOCK_TEXTS, lockTitle, pinDots, PIN_MIN, type HasPin } from "./pin-entry";
import "./pin-lock.css";
import { useLatest } from "../shared/use-latest";

export interface PinLockScreenProps {
  businessName: string | null;
  // Called after a correct PIN; the workspace then drops `locked`.
  onUnlocked: () => void;
}

const clock = new Intl.DateTimeFormat("en-GB", { hour: "2-digit", minute: "2-digit", hour12: false });
const longDate = new Intl.DateTimeFormat("en-GB", { weekday: "long", day: "numeric", month: "long" });

export function PinLockScreen({ businessName, onUnlocked }: PinLockScreenProps) {
  const [hasPin, setHasPin] = useState<HasPin>("unknown");
  const [entry, setEntry] = useState("");
  const [firstChoice, setFirstChoice] = useState<string | null>(null);
  const [message, setMessage] = useState<string | null>(null);
  const [busy, setBusy] = useState(false);
  const [now, setNow] = useState(() => new Date());

  // The key listener reads the latest state without re-subscribing.
  const state = useLatest({ hasPin, entry, firstChoice });
  // Set at once by a submit, before its busy state renders, so a second key waits.
  const inFlight = useRef(false);

  useEffect(() => {
    let live = true;
    bridge.lockHasPin().then(
      (yes) => live && setHasPin(yes ? "yes" : "no"),
      () => live && setHasPin("no"),
    );
    const tick = setInterval(() => setNow(new Date()), 10_000);
    return () => {
      live = false;
      clearInterval(tick);
    };
  }, []);

  const submit = useCallback(async () => {
    const s = state.current;
    if (inFlight.current || s.entry.length < PIN_MIN) return;
    const pin = s.entry;
    setBusy(true);
    inFlight.current = true;
    setMessage(null);
    try {
      if (s.hasPin === "yes") {
        try {
          await bridge.lockUnlock({ pin });
          onUnlocked();
        } catch (e) {
          setEntry("");
          setMessage(errorText(e));
        }
      } else if (s.firstChoice === null) {
        setFirstChoice(pin);
        setEntry("");
        setMessage(LOCK_TEXTS.confirm);
      } else if (s.firstChoice !== pin) {
        setFirstChoice(null);
        setEntry("");
        setMessage(LOCK_TEXTS.mismatch);
      } else {
        try {
          await bridge.lockSetPin({ pin, current: null });
          setHasPin("yes");
          setFirstChoice(null);
          setEntry("");
          setMessage(LOCK_TEXTS.saved);
        } catch (e) {
          setEntry("");
          setMessage(errorText(e));
        }
      }
    } finally {
      setBusy(false);
      inFlight.current = false;
    }
  }, [onUnlocked, state]);

  const press = useCallback(
    (key: string) => {
      if (inFlight.current) return;
      if (key === "⌫") setEntry((e) => e.slice(0, -1));
      else if (key === "↵") void submit();
      else setEntry((e) => appendDigit(e, key));
    },
    [submit],
  );

  // Every key press stops at the window's guard, so nothing under the lock
  // sees it; the PIN keys come here.
  useEffect(
    () =>
      takeLockedKeys((e) => {
        if (e.type !== "keydown") return;
        if (/^[0-9]$/.test(e.key)) press(e.key);
        else if (e.key === "Backspace") press("⌫");
        else if (e.key === "Enter") press("↵");
      }),
    [press],
  );

  const drag = (e: MouseEvent<HTMLDivElement>) => {
    if (e.button === 0 && e.target === e.currentTarget) void AppWindow.current().startDragging().catch(() => {});
  };

  return (
    <div
      className="pin-lock"
      role="dialog"
      aria-modal="true"
      aria-label="Screen locked"
      data-drag-region=""
      onMouseDown={drag}
      onContextMenu={(e) => e.preventDefault()}
    >
      <div className="pin-lock__clock" onMouseDown={drag}>
        <div className="pin-lock__time">{clock.format(now)}</div>
        <div className="pin-lock__date">{longDate.format(now)}</div>
      </div>
      <div className="pin-lock__card">
        <div className="pin-lock__logo" aria-hidden="true">
          VEK
        </div>
        {businessName ? <div className="pin-lock__business">{businessName}</div> : null}
        <h1 className="pin-lock__title">{lockTitle(hasPin, firstChoice)}</h1>
        <div className="pin-lock__dots" aria-label={`Digits typed: ${entry.length}`}>
          {pinDots(entry.length).map((filled, i) => (
            <span key={i} className={filled ? "pin-lock__dot pin-lock__dot--on" : "pin-lock__dot"} />
          ))}
        </div>
        <p className="pin-lock__message" role="status">
          {message ?? ""}
        </p>
        <div className="pin-lock__keypad">
          {KEYPAD.map((k) => (
            <button
              key={k}
              type="button"
              disabled={busy}
              aria-label={k === "⌫" ? "Delete" : k === "↵" ? "Enter" : k}
              onClick={() => press(k)}
            >
              {k}
            </button>
          ))}
        </div>
        <p className="pin-lock__foot">{LOCK_TEXTS.footnote}</p>
      </div>
    </div>
  );
}
