// The EFRIS page's fixed texts.
export const TITLE = "EFRIS";
export const SUBTITLE = "Uganda Revenue Authority electronic invoicing";

export const LOAD = {
  expired: "Your session has expired, so your EFRIS settings could not be loaded.",
  signIn: "Sign in",
  failed: "Your EFRIS settings could not be loaded.",
  retry: "Try again",
  loading: "Loading your EFRIS settings…",
};

export const STATUS = {
  heading: "Status",
  off: "Off",
  offDetail: "Nothing is sent to URA. Your invoices work exactly as they do now.",
  unfinished: "On, not finished",
  enrolled: "On and enrolled",
  enrolledDetail: "Invoices are sent to URA as they are issued.",
  production: "Production.",
  productionDetail: " Invoices sent from here are real fiscal documents at URA. A device enrolled for the sandbox will not work.",
  switchOn: "Switch on",
  switchOff: "Switch off",
  nowOn: "EFRIS is on. Finish the steps below before issuing an invoice you need fiscalised.",
  nowOff: "EFRIS is off. Invoices are no longer sent to URA.",
  saving: "Saving…",
  failed: "Could not save.",
};

export const READY = {
  heading: "Before your first fiscal invoice",
  done: "✓",
  todo: "○",
  register: "Register with URA",
  registering: "Registering…",
  nothingSent: "Every coded product is already in URA's goods list.",
  failed: "Could not register products.",
};

export const IDENTITY = {
  heading: "Who you are to URA",
  intro: "These boxes show what is stored. Change one and save; empty one and save to clear it.",
  save: "Save",
  saving: "Saving…",
  saved: "Saved.",
  failed: "Could not save.",
};

export const PRICING = {
  heading: "How you price",
  intro: "The same figure carries a different tax depending on this answer, so it is yours to state rather than ours to assume.",
  prices: "Prices on my invoices",
  include: "Already include VAT",
  before: "Are before VAT",
  treatment: "Default tax treatment for a product with none of its own",
  saved: "Saved.",
  failed: "Could not save.",
};

export const KEY = {
  heading: "Device key",
  intro:
    "Upload the keystore you generated for URA. Both halves are read out of it — the key your invoices are signed with, and the SHA-1 thumbprint the portal asks you to register. Nothing is stored unless the file opens.",
  accept: ".p12,.pfx,.pem,.key,.jks,.crt",
  file: "Keystore file",
  password: "Keystore password, if it has one",
  store: "Read and store",
  reading: "Reading…",
  chooseFirst: "Choose a file first",
  stored: "Key stored. Copy the thumbprint below into the URA portal.",
  failed: "Could not read that key file.",
  thumbprint: "SHA-1 thumbprint — register this with URA",
  copy: "Copy",
  copied: "Copied",
  certType: "Type of certificate",
  selfSigned: "Self Signed",
  validPeriod: "Valid period",
  registerUnder: "In the URA portal, register this under",
  portalPlace: "Device Public Key Management",
  registerTail: " — Device Management → Add. It also wants the certificate file itself, as the Digital Certificate Form attachment (.cer).",
  publicKey: "Device public key — upload this too",
  uploadPath: "Device Management → Device Public Key Management →",
  upload: "Upload",
  defaultLead: ". If that list shows a key whose Public Key ID is",
  default: "Default",
  defaultTail: ", it is URA's placeholder rather than yours, and the connection test will fail on the key exchange until it is replaced.",
  unreadable: "The stored key cannot be used.",
  copyThumbFailed: "Could not copy — select the thumbprint and copy it by hand.",
  copyKeyFailed: "Could not copy — select the key and copy it by hand.",
};

export const TILL = {
  heading: "Filing at the till",
  sending: "Till sales are sent to URA as they are rung up.",
  paused: "Paused. Till sales are still recorded and still queued — they are simply not being sent yet.",
  advice:
    "Pause this for a URA outage, while training staff on the till, or while a certificate is being replaced. It does not touch your device, keys or catalogue. Invoices are unaffected.",
  required: "A business registered for EFRIS is required to file its sales. Anything sold while paused stays in the queue so it can be sent when you resume.",
  pause: "Pause at the till",
  resume: "Resume",
  saving: "Saving…",
  nowPaused: "Till sales are no longer being sent to URA. They are still recorded, and stay in the queue until you resume.",
  nowResumed: "Till sales are being sent to URA again. Press Try again to file anything that waited.",
  failed: "Could not change this.",
};

export const QUEUE = {
  heading: "Fiscalising",
  retry: "Try again",
  trying: "Trying…",
  nothing: "Nothing outstanding to retry.",
  failed: "Could not retry.",
  blocked: "Blocked",
  blockedTail: " means retrying alone will not help — usually a product with no commodity code. Fix the product, then try again; the request is rebuilt.",
  shown: 12,
};

export const CONNECTION = {
  heading: "Connection",
  intro: "Three checks, stopping at the first failure. Nothing here sends an invoice.",
  test: "Test connection",
  checking: "Checking…",
  ok: "✓",
  bad: "✗",
  failed: "Could not run the checks.",
};
