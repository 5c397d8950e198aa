// The brief's earlier mornings: what the history list holds and which of them show.
export interface HistoryItem {
  id: string;
  briefing_date: string;
  metrics: { currency?: string; money_in_minor: number; money_out_minor: number; transaction_count: number } | null;
}

export function earlierMornings(items: readonly HistoryItem[], todayId: string | null | undefined): HistoryItem[] {
  return items.filter((i) => i.id !== todayId).slice(0, 7);
}
