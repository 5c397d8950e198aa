// What each person has chosen in the settings pages: what they are told about
// and how, and the e-mail changes waiting for their code.

export interface NotificationPreference {
  key: string;
  label: string;
  in_app: boolean;
  email: boolean;
}

export interface NotificationSettings {
  delivery_mode: "instant" | "daily_digest";
  quiet_hours_enabled: boolean;
  quiet_hours_start: string;
  quiet_hours_end: string;
  alerts_enabled: boolean;
  alert_pages: string[];
}

export interface EmailChange {
  id: string;
  user_id: string;
  new_email: string;
  // Sent to the new address; the demo prints it where its mail would go.
  code: string;
  expires_at: string;
}

export interface SettingsBook {
  // By user id and business id.
  preferences: Record<string, NotificationPreference[]>;
  notificationSettings: Record<string, NotificationSettings>;
  emailChanges: EmailChange[];
}

export const DEFAULT_PREFERENCES: NotificationPreference[] = [
  { key: "invoice_paid", label: "An invoice is paid", in_app: true, email: true },
  { key: "invoice_overdue", label: "An invoice goes overdue", in_app: true, email: true },
  { key: "bill_due", label: "A bill falls due", in_app: true, email: false },
  { key: "approval_needed", label: "Something waits for your approval", in_app: true, email: true },
  { key: "stock_low", label: "Stock runs low", in_app: true, email: false },
  { key: "sync_problem", label: "A till cannot send its sales", in_app: true, email: false },
];

export const DEFAULT_NOTIFICATION_SETTINGS: NotificationSettings = {
  delivery_mode: "instant",
  quiet_hours_enabled: false,
  quiet_hours_start: "21:00",
  quiet_hours_end: "07:00",
  alerts_enabled: true,
  alert_pages: ["home", "transactions", "invoices", "balances"],
};

export const settingsKey = (userId: string, businessId: string) => `${userId}:${businessId}`;

export function emptySettingsBook(): SettingsBook {
  return { preferences: {}, notificationSettings: {}, emailChanges: [] };
}
