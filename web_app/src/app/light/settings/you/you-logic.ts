// The "You" page's rules: what each card may send and what it says after.
export const PASSWORD_MIN = 8;

export function passwordProblem(next: string, again: string): string | null {
  if (next.length > 0 && next.length < PASSWORD_MIN) return "Eight characters or more.";
  if (again.length > 0 && next !== again) return "The two new passwords are not the same.";
  return null;
}

export const mayChangePassword = (current: string, next: string, again: string) =>
  current.length > 0 && next.length >= PASSWORD_MIN && next === again;

export const mayName = (name: string) => name.trim().length >= 2;

// Six digits, nothing else.
export const codeField = (typed: string) => typed.replace(/\D/g, "").slice(0, 6);

export const codeSent = (address: string) => `A six-digit code is on its way to ${address}.`;
export const sentTo = (address: string) => `Sent to ${address}.`;

export const TEXTS = {
  title: "You",
  detail: "Your name, how we reach you, and how you sign in.",
  change: "Change",
  add: "Add",
  cancel: "Cancel",
  nameTitle: "Your name",
  nameDetail: "It is what customers see on invoices and receipts you send.",
  nameSaved: "Your name is saved.",
  phoneTitle: "Phone",
  phoneDetail: "The number you sign in with, and where a code is sent.",
  phoneHint: "With the country code, like +256700123456.",
  phoneSaved: "Your number is saved.",
  emailTitle: "Email",
  emailDetail: "Where receipts, statements and account mail go.",
  notConnected: "Not connected",
  emailChanged: "Your email is changed.",
  passwordTitle: "Password",
  passwordDetail: "Only needed if you sign in with one — a phone and a code works without it.",
  passwordChanged: "Your password is changed.",
  nameLabel: "Name",
  namePlaceholder: "Grace Nansubuga",
  saveName: "Save name",
  phoneLabel: "Phone number",
  saveNumber: "Save number",
  codeLabel: "The code",
  confirm: "Confirm",
  checking: "Checking…",
  newEmail: "New email",
  sendCode: "Send the code",
  currentPassword: "Current password",
  newPassword: "New password",
  newPasswordAgain: "New password again",
  changePassword: "Change password",
} as const;
