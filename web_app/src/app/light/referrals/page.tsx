// The referral partner page ("Refer & earn"): apply, share links and QR codes,
// follow clicks, sign-ups and paying referrals, read the commission statement
// and set how commission is paid.
import { useState } from "react";
import { useAuthSession } from "@ui/shared/auth-session";
import { LoadError } from "@ui/shared/widgets";
import { printDocument } from "@ui/printable/print";
import { PUBLIC_SITE_URL } from "@ui/start/settings";
import { PageHeader } from "@web/lib/page-frame/frame";
import { usePageData } from "@web/lib/page-frame/page-data";
import { CSV_TYPE, downloadText } from "@web/lib/csv";
import { listOf } from "@web/lib/page-kit/data";
import { useNotice } from "@web/lib/page-kit/notice";
import { useWaitingIds } from "@web/lib/page-kit/waiting";
import { ActivityCard } from "./activity-card";
import { COMMISSIONS_PATH, DESTINATIONS_PATH, LINKS_PATH, linkOfPath, ME_PATH, PAYOUT_PATH, REFERRALS_PATH, SUMMARY_PATH } from "./api";
import { ApplyView } from "./apply-view";
import { HowItWorks, ReferralsCard, StatementCard } from "./history";
import { LinksCard } from "./links-card";
import { MoneyCards } from "./money-cards";
import { PayoutCard } from "./payout-card";
import type { Activity, CommissionLine, Destination, Partner, Payout, Referral, ReferralLink, Summary } from "./referral-types";
import { activityPath, NOTICE_MS, partnerBadge, payoutNeedsAttention, PENDING, STOPPED_HELP, STOPPED_TITLES, SUBTITLE, today, type PeriodDays } from "./referrals-logic";
import { PAGE } from "./referrals-texts";
import { ShareCard } from "./share-card";
import { EXPORT_FAILED, POPUP_BLOCKED, statementCsv, statementDocument, statementFileName } from "./statement";
import "./referrals.css";

// The page takes no entry keys of its own.
export const ENTRY_KEYS = [] as const;

interface Account {
  user?: { display_name?: unknown; email?: unknown; phone_number?: unknown } & Record<string, unknown>;
  active_business?: { name?: unknown; country_code?: unknown } | null;
}
const text = (v: unknown) => (typeof v === "string" ? v : "");

export default function ReferralsPage() {
  const auth = useAuthSession({ requireBusiness: true });
  const token = auth.token;
  const account = (auth.session ?? {}) as Account;
  const me = usePageData<Partner | null>(token && auth.session ? ME_PATH : null, token);
  const partner = me.data;
  const approved = partner?.status === "approved";
  const when = (path: string) => (approved ? path : null);
  const [days, setDays] = useState<PeriodDays>(30);
  const summary = usePageData<Summary>(when(SUMMARY_PATH), token);
  const links = usePageData<ReferralLink[]>(when(LINKS_PATH), token);
  const referrals = usePageData<Referral[]>(when(REFERRALS_PATH), token);
  const commissions = usePageData<CommissionLine[]>(when(COMMISSIONS_PATH), token);
  const destinations = usePageData<Destination[]>(when(DESTINATIONS_PATH), token);
  const activity = usePageData<Activity>(when(activityPath(days)), token);
  const payout = usePageData<Payout>(partner ? PAYOUT_PATH : null, token);
  const waiting = useWaitingIds(token, linkOfPath);
  const [notice, setNotice] = useNotice(NOTICE_MS);
  const [error, setError] = useState<string | null>(null);

  const lines = commissions.data ? listOf<CommissionLine>(commissions.data) : null;
  const site = PUBLIC_SITE_URL;
  const business = text(account.active_business?.name) || null;

  const say = (t: string) => (setError(null), setNotice(t));
  const fail = (t: string) => (setNotice(null), setError(t));

  const printStatement = () => {
    if (!partner) return;
    if (!printDocument(statementDocument(partner, summary.data, lines ?? [], today()))) fail(POPUP_BLOCKED);
  };
  const exportCsv = () => {
    try {
      downloadText(statementCsv(lines ?? []), statementFileName(today()), CSV_TYPE);
    } catch {
      fail(EXPORT_FAILED);
    }
  };

  if (!token) return null;
  const actions = approved ? [{ label: PAGE.statement, icon: "print" as const, disabled: !lines || lines.length === 0, onClick: printStatement }] : [];
  // One error line and one notice line, kept in view while the page scrolls.
  const lineOut = (
    <div className="vek-rf-lines">
      {error ? (
        <p className="vek-rf-error" role="alert">
          {error}
        </p>
      ) : null}
      {notice ? (
        <p className="vek-notice" role="status">
          {notice}
        </p>
      ) : null}
    </div>
  );

  let body;
  if (me.isLoading && partner === null && !me.error) {
    body = <p className="vek-muted">{PAGE.loading}</p>;
  } else if (me.error && !partner) {
    body = <LoadError error={me.error} isAuthError={me.isAuthError} onRetry={me.reload} what={PAGE.loadAccount} />;
  } else if (!partner) {
    body = (
      <ApplyView
        applicant={{
          name: text(account.user?.display_name),
          email: text(account.user?.email),
          phone: text(account.user?.phone_number),
          country: text(account.active_business?.country_code) || null,
        }}
        site={site}
        onApplied={me.reload}
      />
    );
  } else if (partner.status === "pending") {
    body = (
      <>
        <section className="vek-rf-card">
          <h2>{PENDING.title}</h2>
          <p>{PENDING.detail}</p>
        </section>
        <PayoutCard payout={payout.data} onSaved={(t) => (say(t), payout.reload())} />
      </>
    );
  } else if (!approved) {
    body = (
      <section className="vek-rf-card">
        <h2>{STOPPED_TITLES[partner.status] ?? partner.status}</h2>
        {partner.status_reason ? <p>{partner.status_reason}</p> : null}
        <p className="vek-muted">{STOPPED_HELP}</p>
      </section>
    );
  } else {
    const payoutFirst = payoutNeedsAttention(payout.data);
    const payoutCard = (compact: boolean) => <PayoutCard payout={payout.data} compact={compact} onSaved={(t) => (say(t), payout.reload())} />;
    const listError = [summary, links, referrals, commissions, activity, payout].find((d) => d.error);
    const linkList = links.data ? listOf<ReferralLink>(links.data) : [];
    body = (
      <>
        {listError ? <LoadError error={listError.error} isAuthError={listError.isAuthError} onRetry={listError.reload} stale={listError.data !== null} what={PAGE.loadFigures} /> : null}
        <MoneyCards summary={summary.data} />
        {payoutFirst ? payoutCard(false) : null}
        <ShareCard links={linkList} site={site} business={business} notify={say} fail={fail} />
        <ActivityCard summary={summary.data} activity={activity.data} days={days} onDays={setDays} />
        <LinksCard
          links={linkList}
          destinations={destinations.data ? listOf<Destination>(destinations.data) : []}
          activity={activity.data}
          site={site}
          waiting={waiting}
          done={(t, reload) => {
            say(t);
            if (reload) {
              links.reload();
              activity.reload();
            }
          }}
          fail={fail}
        />
        <ReferralsCard referrals={referrals.data ? listOf<Referral>(referrals.data) : null} loading={referrals.isLoading} />
        <StatementCard lines={lines} onExport={exportCsv} />
        {payoutFirst ? null : payoutCard(true)}
        <HowItWorks />
      </>
    );
  }

  return (
    <PageHeader
      title={PAGE.title}
      subtitle={
        <>
          {SUBTITLE}
          {partner ? <span className={`vek-rf-badge${approved ? " vek-rf-active" : ""}`}>{partnerBadge(partner.status)}</span> : null}
        </>
      }
      actions={actions}
    >
      {lineOut}
      {body}
    </PageHeader>
  );
}
