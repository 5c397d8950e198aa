// What the display window shows until its screen is built.
export function DisplayWindowPlaceholder() {
  return <main aria-label="Customer display" />;
}
