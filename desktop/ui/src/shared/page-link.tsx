// A link that moves the window itself instead of loading a page.
import type { AnchorHTMLAttributes, MouseEvent } from "react";
import { hrefText, linkNavigatesInWindow, navigate, type Href } from "./router";

export interface PageLinkProps extends Omit<AnchorHTMLAttributes<HTMLAnchorElement>, "href"> {
  href: Href;
  replace?: boolean;
  scroll?: boolean;
}

export function PageLink({ href, replace, scroll, onClick, target, ...rest }: PageLinkProps) {
  const address = hrefText(href);
  const click = (e: MouseEvent<HTMLAnchorElement>) => {
    onClick?.(e);
    const inWindow = linkNavigatesInWindow({
      href: address,
      target,
      origin: window.location.origin,
      button: e.button,
      modifier: e.metaKey || e.ctrlKey || e.shiftKey || e.altKey,
      defaultPrevented: e.defaultPrevented,
    });
    if (!inWindow) return;
    e.preventDefault();
    navigate(address, { replace, scroll });
  };
  return <a {...rest} href={address} target={target} onClick={click} />;
}
