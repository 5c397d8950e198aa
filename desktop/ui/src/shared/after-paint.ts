// Runs `fn` once the next frame has been drawn: an animation-frame callback
// runs before that frame's style, layout and paint, and a task queued from it
// runs after them. Returns a cancel. Heavy follow-up work (a catalog reload
// after a sale) waits here so the change that caused it is seen first.
export function afterPaint(fn: () => void): () => void {
  let timer: ReturnType<typeof setTimeout> | null = null;
  let cancelled = false;
  const raf = typeof requestAnimationFrame === "function" ? requestAnimationFrame : null;
  const frame = raf
    ? raf(() => {
        if (!cancelled) timer = setTimeout(fn, 0);
      })
    : null;
  if (!raf) timer = setTimeout(fn, 0);
  return () => {
    cancelled = true;
    if (frame !== null) cancelAnimationFrame(frame);
    if (timer !== null) clearTimeout(timer);
  };
}
