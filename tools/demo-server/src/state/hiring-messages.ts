// The hiring messages each business has reworded, by template key.
export interface MessageTemplate {
  key: string;
  label: string;
  subject: string;
  body: string;
}
export interface HiringMessagesBook {
  // business id → the templates it has reworded, by key
  own: Record<string, Record<string, { subject: string; body: string }>>;
}

export const seedHiringMessages = (): HiringMessagesBook => ({ own: {} });
