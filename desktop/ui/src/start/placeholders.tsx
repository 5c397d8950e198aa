// What the print and display windows show until their screens are built.
export function PrintWindowPlaceholder() {
  return <main aria-label="Print preview" />;
}

export function DisplayWindowPlaceholder() {
  return <main aria-label="Customer display" />;
}
